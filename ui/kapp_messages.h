// The framework's messages besides events, all sent through KApp::Dispatch and received by a context:
//   KDirectMsg      a message that may carry a ready macro text;
//   KBaseMessage    a named message with one typed value, in for the argument and out for the answer;
//   KHandlerMessage kind 4, for the top event handler;
//   KContextMessage kind 5, for the context itself;
//   KAppCommand     kind 1, run in place by the context (event handlers are commands too);
//   KPopCommand     pops the top handler (force 0); every context accepts it.
// Named messages and commands are values of their sender, built on its stack and destroyed after the
// call; the sender reads the value where it expects an answer.
#pragma once

#include "foundation/k_attrib.h"
#include "foundation/k_string.h"
#include "ui/kapp_message.h"

#include <memory>

class KDirectMsg : public KMessage {
public:
    using KMessage::KMessage;
    KDirectMsg(const KDirectMsg&) = delete;

    // Writes the ready text, then drops it; 1.
    int WriteMacro(std::ostream& out) override;
    int CanWriteMacro() override { return text_ != nullptr && text_->Length() > 0; }
    void SetMacroText(const char* text) { text_ = std::make_unique<KString>(text); }

private:
    std::unique_ptr<KString> text_;
};

class KBaseMessage : public KDirectMsg {
public:
    // The value is none, or a string copy of text when one is given.
    KBaseMessage(KAppContext* context, std::uint16_t kind, std::uint16_t type, const char* name, const char* text);

    int WriteMacro(std::ostream&) override { return 0; }
    int CanWriteMacro() override { return 1; }

    void SetBool(int flag) { value.SetBool(flag); }
    void SetInt(std::int32_t n) { value.SetInt(n); }
    void SetReal(double r) { value.SetReal(r); }
    void SetIntPair(std::int32_t first, std::int32_t second) { value.SetInts(first, second); }
    void SetString(const char* text) { value.SetString(text); }
    void SetObject(void* object, KAttribValue::Disposal dispose) { value.SetObject(object, dispose); }
    // A copy of another value: texts copied; an object is shared, and only the source disposes of it.
    void AssignValue(const KAttribValue& other) { value.Assign(other); }

    KString name;
    KAttribValue value;

protected:
    // "(" head " @context \"name\" " value ")".
    void WriteNamedMacro(std::ostream& out, const char* head) const;
};

class KHandlerMessage : public KBaseMessage {
public:
    KHandlerMessage(KAppContext* context, const char* name, const char* text = nullptr)
        : KBaseMessage(context, kHandlerMessage, 0, name, text)
    {
    }
    int WriteMacro(std::ostream& out) override;
};

class KContextMessage : public KBaseMessage {
public:
    KContextMessage(KAppContext* context, const char* name, const char* text = nullptr)
        : KBaseMessage(context, kContextMessage, 0, name, text)
    {
    }
    int WriteMacro(std::ostream& out) override;
};

class KAppCommand : public KDirectMsg {
public:
    KAppCommand(KAppContext* context, const char* name, std::uint16_t type, std::uint16_t kind);

    // Runs the command; the answer is the result of the delivery.
    virtual int Execute() { return 1; }

    KAppContext* Context() const { return TargetContext(); }

    KString name;
    void* argument = nullptr;   // the context's command argument, stored before the command runs
};

class KPopCommand : public KAppCommand {
public:
    KPopCommand(KAppContext* context, const char* name = nullptr);
    int Execute() override;
    int WriteMacro(std::ostream& out) override;
};
