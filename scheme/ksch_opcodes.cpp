// Operand counts and compile-time stack effects of the opcodes (ksch_opcodes.h). For the conditional
// jumps the effect is that of falling through; the compiler sets the depth back where paths join.
#include "scheme/ksch_opcodes.h"

namespace {

struct OpcodeInfo {
    signed char operands;
    signed char effect;
};

constexpr OpcodeInfo kInfo[kKschOpcodeCount] = {
    {0, 0},  {0, -1}, {0, -1}, {1, 1},  {1, 1},  {0, 1},  {0, 1},  {0, 1},  {0, 1},  {1, 1},
    {2, 1},  {2, 0},  {2, -1}, {1, 1},  {1, 0},  {1, -1}, {1, 1},  {1, 0},  {1, -1}, {1, 0},
    {1, -1}, {1, 0},  {0, 0},  {0, 0},  {0, -1}, {0, 0},  {1, 0},  {1, 0},  {1, 0},  {1, 0},
    {1, 0},  {1, -1}, {1, -1}, {1, -1}, {1, -1}, {1, 0},  {1, -2}, {1, -2},
};

} // namespace

int KschOperandCount(int opcode)
{
    return opcode >= 0 && opcode < kKschOpcodeCount ? kInfo[opcode].operands : 0;
}

int KschStackEffect(int opcode)
{
    return opcode >= 0 && opcode < kKschOpcodeCount ? kInfo[opcode].effect : 0;
}
