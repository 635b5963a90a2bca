/*
 * Builds the framework's messages and writes them as macro text. Handler and context messages
 * differ only in the head word and share WriteNamedMacro, which writes the value held at that
 * moment, so an answer stored earlier replaces the argument in the text. KPopCommand writes a
 * fixed call and acts on the context it was built with.
 */
#include "ui/kapp_messages.h"

#include "ui/kapp_context.h"

#include <ostream>

int KDirectMsg::WriteMacro(std::ostream& out)
{
    if (text_ != nullptr)
        out << text_->Text();
    // The text serves once: a second call writes nothing yet still answers 1, and CanWriteMacro
    // then gives 0.
    text_.reset();
    return 1;
}

KBaseMessage::KBaseMessage(KAppContext* context, std::uint16_t kind, std::uint16_t type, const char* name,
                           const char* text)
    : KDirectMsg(kind, type, context), name(name)
{
    if (text != nullptr)
        value.SetString(text);
}

void KBaseMessage::WriteNamedMacro(std::ostream& out, const char* head) const
{
    out << '(' << head << " @context ";
    KappWriteQuoted(out, name.Text());
    out << ' ';
    // The value's kind picks the written form: a handler message "zoom" holding the integer 5
    // becomes (kae-handler-msg @context "zoom" 5). With no value, only the space before the
    // closing bracket remains.
    switch (value.GetKind()) {
    case KAttribValue::KindBool: out << (value.AsBool() != 0 ? "#t" : "#f"); break;
    case KAttribValue::KindInt: out << value.AsInt(); break;
    case KAttribValue::KindReal: out << value.AsReal(); break;
    case KAttribValue::KindIntPair: out << "'(" << value.AsFirst() << ',' << value.AsSecond() << ')'; break;
    case KAttribValue::KindString: KappWriteQuoted(out, value.AsString()->Text()); break;
    case KAttribValue::KindOtherString: KappWriteQuoted(out, value.AsOtherString()->Text()); break;
    case KAttribValue::KindObject: out << value.AsObject(); break;
    case KAttribValue::KindNone: break;
    }
    out << ')';
}

int KHandlerMessage::WriteMacro(std::ostream& out)
{
    WriteNamedMacro(out, "kae-handler-msg");
    return 1;
}

int KContextMessage::WriteMacro(std::ostream& out)
{
    WriteNamedMacro(out, "kae-context-msg");
    return 1;
}

KAppCommand::KAppCommand(KAppContext* context, const char* name, std::uint16_t type, std::uint16_t kind)
    : KDirectMsg(kind, type, context), name(name)
{
}

KPopCommand::KPopCommand(KAppContext* context, const char* name) : KAppCommand(context, name, 0, kCommand)
{
    flags |= kForceAccept;
}

int KPopCommand::Execute()
{
    Context()->PopHandler(0);
    return 1;
}

int KPopCommand::WriteMacro(std::ostream& out)
{
    out << "(kae-eventhandler-force-quit @context)";
    return 1;
}
