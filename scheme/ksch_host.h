// The host interface: how code in the host language meets the runtime. Primitives are called by the
// machine with their arguments on the value stack of the current activation; they read the arguments,
// push one result and report failure through the functions below, on that stack and a status word (the
// first word of the machine's status record, ksch_machine.h). Host code that wants a value computed
// hands a text to KschEvalString.
//
// Every operation that can fail sets bit 0 of the status word on success; a failure clears it and leaves
// the stack unchanged unless stated otherwise. Bits: 0x01 ok, 0x02 wrong number of arguments, 0x04 bad
// argument, 0x08 could not open file, 0x10 an offending value is recorded, 0x20 a message is recorded
// (at most 255 characters), 0x40 a where text is recorded, 0x80 a bad-argument number is recorded.
#pragma once

#include "scheme/ksch_machine.h"
#include "scheme/ksch_object.h"
#include "scheme/ksch_runtime.h"

#include <cstdint>

// ---- Primitives --------------------------------------------------------------------------------------

// Adds definitions to the primitive table and binds each name's global to its primitive; the table keeps
// the pointer (defs must outlive the runtime). 0 when memory runs out.
int KschRegisterPrimitives(const KschPrimitiveDef* defs, int count);
inline const KschPrimitiveDef& KschPrimitiveAt(std::uint32_t index) { return g_ksch.primitives[index]; }
// Calls the primitive cell callee with the top n words as its arguments: the argument count is checked,
// the stack depth afterwards too when the stack check is on, and a failure records the primitive's name
// as the where text.
void KschCallPrimitive(KschStatus* status, KschWord callee, int n);
// The name and the stack index of the first argument of the library procedure being called (null and
// -1 outside a library call).
const char* KschCallContextName();
int KschCallContextFirstArgument();

// ---- Tests of the top (nothing popped) ---------------------------------------------------------------

int KschTopIsNull();
int KschTopIsPair();
int KschTopIsBoolean();
int KschTopIsSymbol();
int KschTopIsChar();
int KschTopIsString();
int KschTopIsFloat();
int KschTopIsDouble();
int KschTopIsSmallInteger();
int KschTopIsHandle();
int KschTopIsInteger();   // fits a signed 32-bit value

// ---- Pops and reads ----------------------------------------------------------------------------------

void KschPop(std::uint32_t* status);
int KschPopBoolean(std::uint32_t* status);
const char* KschPopSymbolName(std::uint32_t* status);
int KschPopChar(std::uint32_t* status);
float KschPopFloat(std::uint32_t* status);
double KschPopReal(std::uint32_t* status);
std::int32_t KschPopInteger(std::uint32_t* status);
void* KschPopHandle(std::uint32_t* status);
const char* KschPopString(std::uint32_t* status);   // valid while the string lives
// n below the top (0: the top), without popping.
const char* KschGetSymbolName(int n, std::uint32_t* status);
std::int32_t KschGetInteger(int n, std::uint32_t* status);
void* KschGetHandle(int n, std::uint32_t* status);

// ---- Pushes (no status; a push that meets exhausted memory is reported by the machine) ---------------

void KschPushNull();
void KschPushBoolean(int flag);
void KschPushString(const char* text);
void KschPushReal(double value, int preferFloat);
void KschPushInteger(std::int32_t n);
void KschPushHandle(void* pointer, KschLibraryRecord* owner, KschReleaseFn release);
void KschDup();
// Pushes any value word (for host code that works on values it holds on the stack).
void KschPushValue(KschWord value);
// The word n below the top (0: the top), for host code that inspects arguments in place.
KschWord KschStackWord(int n);
int KschStackDepth();

// ---- Lists -------------------------------------------------------------------------------------------

void KschCons();   // (below . top) replaces the two top words
int KschCar();     // 1, or 0 when the top is not a pair
int KschCdr();

// ---- Type names --------------------------------------------------------------------------------------

// The type of the word n below the top, or of the top when n is negative.
const char* KschTypeNameAt(int n);

// ---- Failures ----------------------------------------------------------------------------------------

void KschSetError(const char* text, std::uint32_t* status);
void KschSetWrongValue(std::uint32_t* status);
void KschSetBadArgument(int n, std::uint32_t* status);
int KschCheckArgCount(int count, int minimum, int maximum, std::uint32_t* status);
int KschVerifyArgCount(int count, int minimum, int maximum, std::uint32_t* status);
void KschTypeError(int typeNumber, std::uint32_t* status, int n);
void KschRangeError(std::int32_t value, const char* what, std::uint32_t* status, int n);
void KschArgTypeError(int typeNumber, std::uint32_t* status, int position, int argumentNumber);

// ---- Argument fetchers (position < 0: the top, popped on success; else read in place) ----------------

const char* KschArgString(int argumentNumber, std::uint32_t* status, int position);
const char* KschArgSymbolName(int argumentNumber, std::uint32_t* status, int position);
std::int32_t KschArgInteger(int argumentNumber, std::uint32_t* status, int position);
void* KschArgHandle(int argumentNumber, std::uint32_t* status, int position);

// ---- Closure arguments (used by the machine) ---------------------------------------------------------

// With rest and n >= required: the extra arguments become one list and the answer is required + 1;
// without rest and n = required: required; otherwise bit 0x02, ok cleared, 0.
int KschCheckProcedureArgs(KschStatus* status, int n, int required, int rest);

// ---- Evaluating a text -------------------------------------------------------------------------------

// Evaluation status bits (the low 16 bits are cleared on entry, higher bits kept).
enum : std::uint32_t {
    kKschEvalOk = 0x01,
    kKschEvalNoInput = 0x02,
    kKschEvalReadError = 0x04,
    kKschEvalCompileError = 0x08,
    kKschEvalRunError = 0x10,
    kKschEvalTooLong = 0x20,   // the printed value did not fit the buffer
    kKschEvalBusy = 0x40,      // a collection is in progress
};

// Reads one expression of text, compiles and runs it, and prints the value in the write form into buffer
// (NUL-terminated; null buffer: the value is discarded). Returns the run's exit value. Before
// KschInitRuntime it refuses as while a collection runs (0x40).
std::uint32_t KschEvalString(const char* text, char* buffer, int bufferSize, std::uint32_t* status);
