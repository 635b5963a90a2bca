// The byte-code machine: KschRun executes a procedure template (ksch_template.h) in a fresh activation
// until the code halts or an error stops it, and reports runtime errors in a fixed text form. The status
// record carries the flags through which the machine, the primitives and the host interface
// (ksch_host.h) communicate. The instruction set is in ksch_opcodes.h.
#pragma once

#include "scheme/ksch_activation.h"
#include "scheme/ksch_object.h"

#include <cstdint>

// Flags of the status record; the low byte is the status word of the host interface.
enum : std::uint32_t {
    kKschStatusOk = 0x01,
    kKschStatusArgCount = 0x02,       // wrong number of arguments
    kKschStatusBadArgument = 0x04,
    kKschStatusOpenFailed = 0x08,     // could not open file
    kKschStatusWrongValue = 0x10,     // an offending value is recorded
    kKschStatusMessage = 0x20,        // a message is recorded
    kKschStatusWhere = 0x40,          // a where text is recorded
    kKschStatusArgNumber = 0x80,      // a bad-argument number is recorded
    kKschStatusUnspecified = 0x10000, // the run's result is the unspecified value
    kKschStatusHalted = 0x20000,
    kKschStatusReserved = 0x40000,
    kKschStatusApply = 0x80000,       // an application is requested (hooks)
    kKschStatusSkipCheck = 0x100000,  // skip the next stack check
};

struct KschStatus {
    std::uint32_t flags;
    std::uint32_t exitValue;
};

// Runs a template with the given captured frames (null: none). Stores the result (the unspecified value
// after an error) and the final flags; returns the exit value.
std::uint32_t KschRun(KschStatus* status, KschWord* templateSlot, KschWord* result, std::uint32_t* flagsOut,
                      const KschEnvStack* captured);
// The apply loop of hooks: applies *slot to the top n words while an application is requested.
void KschApply(KschStatus* status, KschWord* slot, int n);
// Runs the current activation's re-entry hooks.
void KschRunHooks(KschStatus* status);
// Writes the runtime error report of a failed run and resets the offending value.
void KschReportRuntimeError(KschStatus* status);
// Shows a text in a message box (through the runtime's message-box function).
void KschShowMessageBox(const char* text);
// Instructions executed by the last run (for tests of the step limit).
std::uint64_t KschLastRunSteps();
