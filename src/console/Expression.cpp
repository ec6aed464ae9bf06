/*
 * Evaluates one token as a single term, or as two terms split at the first '+'. Each term is
 * looked up as a variable before it is read as hexadecimal.
 */
#include "console/Expression.h"

#include "access/ParseHex.h"
#include "console/ConsoleVariables.h"

namespace {

bool EvaluateTerm(std::string_view term, const ConsoleVariables& variables, uint32_t& value) {
    return variables.Lookup(term, value) || ParseHex(term, 16, value);
}

}  // namespace

bool EvaluateExpression(std::string_view token, const ConsoleVariables& variables, uint32_t& value) {
    const size_t plus = token.find('+');
    if (plus == std::string_view::npos) return EvaluateTerm(token, variables, value);
    uint32_t left = 0;
    uint32_t right = 0;
    // "s0+100+4" fails, because its right term "100+4" is neither a variable nor hex.
    if (!EvaluateTerm(token.substr(0, plus), variables, left) || !EvaluateTerm(token.substr(plus + 1), variables, right))
        return false;
    value = left + right;
    return true;
}
