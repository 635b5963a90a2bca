// HbvTemplateDialog: a Qt dialog made from a dialog template of the control's resources (res_ui.h): its
// caption, its size and its controls at their places, dialog units turned into pixels by the dialog font
// (a quarter of the average character width across, an eighth of the character height down). Buttons 1
// and 2 accept and reject; every other button calls the button handler with its id. Controls are found by
// their ids; texts are read from and written to them in the module's code set.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

struct ResDialog;
class QLabel;
class QListWidget;

// Bytes in a code page as text.
QString HbvQtText(const std::string& bytes, int codePage);

class HbvTemplateDialog : public QDialog {
public:
    // The template id of the current resource module (else the control's own); an empty dialog when
    // neither has it.
    explicit HbvTemplateDialog(std::uint32_t templateId, QWidget* parent = nullptr);

    // The control of an id (null when the template has none).
    QWidget* Control(int id) const;
    // The text of an edit or static control, in the module's code set.
    std::string Text(int id) const;
    void SetText(int id, const std::string& text);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    QListWidget* ListBox(int id) const;
    void SetButtonHandler(std::function<void(int id)> handler) { buttonHandler_ = std::move(handler); }
    // Presses a button as a click does (for scripted runs).
    void Press(int id);

    // Bytes of the module's code set to text and back.
    QString FromBytes(const std::string& bytes) const;
    std::string ToBytes(const QString& text) const;

private:
    void build(const ResDialog& dialog);

    int codePage_;
    std::map<int, QWidget*> controls_;
    std::function<void(int)> buttonHandler_;
};
