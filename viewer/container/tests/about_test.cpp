// The About box: its caption, icon, version line and OK button, which ends it.
#include "viewer/container/vc_app.h"
#include "viewer/container/vc_resources.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

// Drives the modal box from inside its own event loop. A zero-delay timer is queued before
// OnAppAbout, and its callback runs once the box is up, collects what it shows into locals, clicks
// the button and closes the box. The expectations read those locals after OnAppAbout has returned.
TEST(ViewerAbout, ShowsTheVersionAndEndsWithOk)
{
    ViewerUseOwnResources();
    CViewerApp app;
    QString caption;
    QStringList lines;
    bool hasIcon = false;
    bool okEnded = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        caption = box->windowTitle();
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            hasIcon = hasIcon || !label->pixmap().isNull();
            if (!label->text().isEmpty())
                lines << label->text();
        }
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        if (buttons.size() == 1 && buttons.front()->text() == "OK") {
            buttons.front()->click();
            // The click is handled before click() returns, so the visibility and the result can be
            // read at once.
            okEnded = !box->isVisible() && box->result() == QDialog::Accepted;
        }
        box->close();   // ends the box even when the button was not found
    });
    app.OnAppAbout();
    EXPECT_EQ(caption, ViewerDialogText(100, 0));
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(lines.contains("HB-Viewer Version 12.000 (HBV 4.000)")) << lines.join('|').toStdString();
    // The label that only carries the icon adds no line.
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(okEnded);
}
