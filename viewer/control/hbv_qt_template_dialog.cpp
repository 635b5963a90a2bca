// Qt dialogs from the control's dialog templates.
#include "viewer/control/hbv_qt_template_dialog.h"

#include "platform/com/com_string.h"
#include "platform/res/res_ui.h"
#include "viewer/control/hbv_resources.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// An edit control this many dialog units high or more takes several lines.
constexpr int kMultiLineHeight = 20;

} // namespace

// The code page starts as Japanese, and the template lookup gets its address so that it can set
// another. Without a template nothing is built: Control returns null for every id, and the text
// and check methods do nothing or return empty and false.
HbvTemplateDialog::HbvTemplateDialog(std::uint32_t templateId, QWidget* parent)
    : QDialog(parent), codePage_(kComCodePageJapanese)
{
    if (const ResDialog* dialog = HbvFindDialog(templateId, &codePage_))
        build(*dialog);
}

void HbvTemplateDialog::build(const ResDialog& dialog)
{
    QFont font = this->font();
    font.setPointSize(dialog.fontSize);
    // Set before any child is made, so that the children inherit the font the dialog units are
    // measured with.
    setFont(font);
    const QFontMetrics metrics(font);
    // With an average character width of 8 and a height of 16, 100 units across are 200 pixels and
    // 20 units down are 40. Multiplying before dividing keeps the rounding loss below one pixel.
    const auto px = [&metrics](int units) { return units * metrics.averageCharWidth() / 4; };
    const auto py = [&metrics](int units) { return units * metrics.height() / 8; };
    setWindowTitle(FromBytes(dialog.caption));
    setFixedSize(px(dialog.width), py(dialog.height));
    for (std::uint32_t i = 0; i < dialog.count; ++i) {
        const ResDialogControl& c = dialog.controls[i];
        const QString text = FromBytes(c.text);
        QWidget* widget = nullptr;
        switch (c.kind) {
        case ResControlKind::Static: widget = new QLabel(text, this); break;
        case ResControlKind::Edit:
            // The template's text is not put into edit controls; they start empty until SetText
            // fills them.
            widget = c.height >= kMultiLineHeight ? static_cast<QWidget*>(new QPlainTextEdit(this))
                                                  : static_cast<QWidget*>(new QLineEdit(this));
            break;
        case ResControlKind::Button:
        case ResControlKind::DefaultButton: {
            auto* button = new QPushButton(text, this);
            // The default button is the one that Enter presses in the dialog.
            button->setDefault(c.kind == ResControlKind::DefaultButton);
            const int id = c.id;
            connect(button, &QPushButton::clicked, this, [this, id] { Press(id); });
            widget = button;
            break;
        }
        // All radio buttons have the dialog as their parent, so Qt treats them as one group in
        // which checking one clears the others.
        case ResControlKind::Radio: widget = new QRadioButton(text, this); break;
        case ResControlKind::ListBox: widget = new QListWidget(this); break;
        case ResControlKind::Icon: {
            auto* label = new QLabel(this);
            // Every icon control shows icon 1, whatever its own text says. If that icon is
            // missing, the label stays empty.
            if (const ResBlob* icon = HbvFindIcon(1))
                label->setPixmap(QPixmap::fromImage(QImage::fromData(icon->bytes, static_cast<int>(icon->size), "BMP")));
            widget = label;
            break;
        }
        }
        widget->setGeometry(px(c.x), py(c.y), px(c.width), py(c.height));
        // The id -1 marks controls that are not looked up, and several may carry it. If another id
        // occurs twice, the later control is the one found. The map holds plain pointers; the
        // dialog owns the widgets as its children.
        if (c.id != -1)
            controls_[c.id] = widget;
    }
}

QWidget* HbvTemplateDialog::Control(int id) const
{
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

std::string HbvTemplateDialog::Text(int id) const
{
    // The widget's type decides how it is read. qobject_cast passes null through, so an unknown
    // id, like a button or a list, gives an empty string.
    QWidget* widget = Control(id);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        return ToBytes(edit->toPlainText());
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return ToBytes(line->text());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return ToBytes(label->text());
    return {};
}

void HbvTemplateDialog::SetText(int id, const std::string& text)
{
    // An unknown id or a control of another type is passed over silently.
    QWidget* widget = Control(id);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        edit->setPlainText(FromBytes(text));
    else if (auto* line = qobject_cast<QLineEdit*>(widget))
        line->setText(FromBytes(text));
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(FromBytes(text));
}

bool HbvTemplateDialog::IsChecked(int id) const
{
    // False can also mean that the id is missing or is not a radio button.
    auto* radio = qobject_cast<QRadioButton*>(Control(id));
    return radio && radio->isChecked();
}

void HbvTemplateDialog::SetChecked(int id, bool checked)
{
    if (auto* radio = qobject_cast<QRadioButton*>(Control(id)))
        radio->setChecked(checked);
}

QListWidget* HbvTemplateDialog::ListBox(int id) const
{
    return qobject_cast<QListWidget*>(Control(id));
}

void HbvTemplateDialog::Press(int id)
{
    // The id is not checked against the template, so Press(1) accepts even a dialog without such a
    // button. Ids 1 and 2 never reach the handler, and without a handler other ids do nothing.
    if (id == 1)
        accept();
    else if (id == 2)
        reject();
    else if (buttonHandler_)
        buttonHandler_(id);
}

QString HbvQtText(const std::string& bytes, int codePage)
{
    ComString text = ComStringFromBytes(bytes, codePage);
    const std::u16string_view units = ComStringView(text);
    // QString copies the units, so the COM string can be freed right after; text must not be used
    // past that point.
    const QString result = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
    ComFreeString(text);
    return result;
}

QString HbvTemplateDialog::FromBytes(const std::string& bytes) const
{
    return HbvQtText(bytes, codePage_);
}

std::string HbvTemplateDialog::ToBytes(const QString& text) const
{
    // QString already holds UTF-16, so its units are passed with their length and no conversion.
    // The code page comes into play in the next step, and the temporary string is freed once the
    // bytes exist.
    ComString units = ComAllocString(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                         static_cast<std::size_t>(text.size())));
    const std::string bytes = ComBytesFromString(units, codePage_);
    ComFreeString(units);
    return bytes;
}
