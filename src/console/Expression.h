#pragma once
// Console expressions: a hexadecimal number, a variable, or the sum of two
// such terms ("s0+100"), evaluated to an unsigned 32-bit value.

#include <cstdint>
#include <string_view>

class ConsoleVariables;

// False when a term is empty or neither a variable nor a number; a sum wraps.
bool EvaluateExpression(std::string_view token, const ConsoleVariables& variables, uint32_t& value);
