// The instruction set of the byte-code machine: one opcode byte, then zero, one or two 16-bit operands,
// big-endian. k selects a constant of the template, t is a code offset, (d, i) is slot i of the frame d
// levels out (d = 0 the innermost), n a count. "Stack" is the change of the value-stack depth.
#pragma once

#include <cstdint>

enum KschOpcode : std::uint8_t {
    kOpHalt = 0,            //          halt: set 0x20000, exit value 0                        0
    kOpReturn = 1,          //          return the top to the caller; run its hooks             -1
    kOpPop = 2,             //          pop                                                     -1
    kOpConstant = 3,        // k        push constant k                                         +1
    kOpClosure = 4,         // k        make a procedure of template k capturing the frames     +1
    kOpUnspecified = 5,     //          push the unspecified value                              +1
    kOpTrue = 6,            //          push true                                               +1
    kOpFalse = 7,           //          push false                                              +1
    kOpNil = 8,             //          push the empty list                                     +1
    kOpDefinedP = 9,        // k        push false when symbol k is unbound, else true          +1
    kOpLocal = 10,          // d i      push frame d, slot i                                    +1
    kOpSetLocal = 11,       // d i      store the top in frame d, slot i; top := unspecified    0
    kOpPopLocal = 12,       // d i      pop into frame d, slot i                                -1
    kOpLocal0 = 13,         // i        push innermost slot i                                   +1
    kOpSetLocal0 = 14,      // i        store the top in innermost slot i; top := unspecified   0
    kOpPopLocal0 = 15,      // i        pop into innermost slot i                               -1
    kOpGlobal = 16,         // k        push the value of symbol k ("Unbound symbol")           +1
    kOpSetGlobal = 17,      // k        set bound symbol k to the top; top := unspecified       0
    kOpPopGlobal = 18,      // k        as 17, popping                                          -1
    kOpDefine = 19,         // k        set symbol k to the top; top := unspecified             0
    kOpPopDefine = 20,      // k        as 19, popping                                          -1
    kOpPushFrame = 21,      // n        push a frame of n slots, each unspecified               0
    kOpPopFrame = 22,       //          pop the innermost frame                                 0
    kOpSwapFrames = 23,     //          exchange the innermost frame with the one below         0
    kOpSplice = 24,         //          (list L, tail T) -> copy of L ending in T               -1
    kOpListToVector = 25,   //          replace the list on the top by a vector                 0
    kOpCons = 26,           // n        n times: (below . top)                                  1-n
    kOpVector = 27,         // n        the n top words as a vector, the deepest first          1-n
    kOpCall = 28,           // n        pop the callee, apply it to the n words below           -n
    kOpTailCall = 29,       // n        as 28, the callee replacing the current activation
    kOpJump = 30,           // t        jump                                                    0
    kOpJumpFalsePop = 31,   // t        pop; jump when false                                    -1
    kOpJumpFalseKeep = 32,  // t        top false: jump keeping it; else pop                    0/-1
    kOpJumpTruePop = 33,    // t        pop; jump when not false                                -1
    kOpJumpTrueKeep = 34,   // t        top not false: jump keeping it; else pop                0/-1
    kOpJumpFalseDrop = 35,  // t        top false: pop it and jump; else leave it               -1/0
    kOpCaseEq = 36,         // t        key below a list: found by identity pop both, else pop   -2/-1
                            //          the list and jump
    kOpCaseEqv = 37,        // t        as 36, by eqv
    kKschOpcodeCount = 38,
};

// Operand count of each opcode, and the stack effect that the compiler counts for it (calls: -n, set by
// the compiler).
int KschOperandCount(int opcode);
int KschStackEffect(int opcode);
