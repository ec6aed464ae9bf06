/*
 * Turns a typed line into command plans. PrepareLine normalizes the text, SplitCommands cuts it at
 * ';' and Tokenize splits each piece at separators. PlanLine then gives each command its repeat,
 * either from trailing "r" tokens or from a following "r" command.
 */
#include "console/CommandPlan.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

// Trimming uses every blank character, but tokens split only at space, comma and newline, so a tab
// stays inside a token.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool IsTokenSeparator(char c) { return c == ' ' || c == ',' || c == '\n'; }

std::vector<std::string> Tokenize(std::string_view command) {
    std::vector<std::string> tokens;
    size_t i = 0;
    // Stops after ten tokens; the rest of the command is dropped.
    while (i < command.size() && tokens.size() < kMaxTokens) {
        while (i < command.size() && IsTokenSeparator(command[i])) ++i;
        const size_t start = i;
        while (i < command.size() && !IsTokenSeparator(command[i])) ++i;
        if (i > start) tokens.emplace_back(command.substr(start, i - start));
    }
    return tokens;
}

std::vector<std::vector<std::string>> SplitCommands(std::string_view line) {
    std::vector<std::vector<std::string>> commands;
    size_t start = 0;
    // The <= also tokenizes the piece after the last ';'; empty pieces add nothing, so "db 0;;"
    // gives one command.
    while (start <= line.size()) {
        size_t end = line.find(';', start);
        if (end == std::string_view::npos) end = line.size();
        auto tokens = Tokenize(line.substr(start, end - start));
        if (!tokens.empty()) commands.push_back(std::move(tokens));
        start = end + 1;
    }
    return commands;
}

// "help r" asks for the help of r; only a third-token "r" repeats help.
bool IsHelp(const std::vector<std::string>& tokens) { return tokens[0] == "help" || tokens[0] == "?"; }

void ApplySuffixRepeat(CommandPlan& plan) {
    auto& t = plan.tokens;
    const size_t n = t.size();
    const bool help = IsHelp(t);
    // For help only a third-token "r" repeats ("help db r"); for other commands any "r" after the
    // command word does.
    const auto first = help ? (n >= 3 && t[2] == "r" ? t.begin() + 2 : t.end()) : std::find(t.begin() + 1, t.end(), "r");
    if (first == t.end()) return;
    plan.repeat = true;
    // "db 0 r 3" (n = 4) takes count 3 and keeps "db 0"; help needs exactly four tokens to take a
    // count, and "db 0 r" just drops its final "r".
    if (n >= 3 && t[n - 2] == "r" && (!help || n == 4)) {
        plan.count = ParseCount(t[n - 1]);
        t.resize(n - 2);
    } else {
        t.resize(n - 1);
    }
}

}  // namespace

std::string PrepareLine(std::string_view line) {
    const auto first = std::find_if_not(line.begin(), line.end(), IsBlank);
    const auto last = std::find_if_not(line.rbegin(), line.rend(), IsBlank).base();
    // On an all-blank line first passes last, so the text is empty.
    std::string text(first, first < last ? last : first);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    // Only the first '+' is joined: "a + b" becomes "a+b".
    const size_t plus = text.find('+');
    if (plus == std::string::npos) return text;
    size_t after = plus + 1;
    while (after < text.size() && IsBlank(text[after])) ++after;
    size_t before = plus;
    while (before > 0 && IsBlank(text[before - 1])) --before;
    return text.substr(0, before) + '+' + text.substr(after);
}

std::vector<CommandPlan> PlanLine(std::string_view line) {
    const auto commands = SplitCommands(PrepareLine(line));
    std::vector<CommandPlan> plans;
    for (size_t i = 0; i < commands.size(); ++i) {
        CommandPlan plan;
        plan.tokens = commands[i];
        if (plan.tokens[0] == "r") {
            plan.isRepeatCommand = true;
            plan.hasRepeatArguments = plan.tokens.size() >= 2;
        } else {
            ApplySuffixRepeat(plan);
            // A following "r" command repeats this one: "db 0; r 3" three times, "db 0; r" until a
            // key is pressed.
            if (i + 1 < commands.size() && commands[i + 1][0] == "r") {
                plan.repeat = true;
                plan.count = commands[i + 1].size() == 2 ? ParseCount(commands[i + 1][1]) : kNoCount;
            }
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

int ParseCount(std::string_view token) {
    size_t i = 0;
    const bool negative = i < token.size() && token[i] == '-';
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
    long long value = 0;
    // Reads digits up to the first other character and clamps at INT_MAX, so "12x" gives 12 and
    // "-" gives 0.
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
        value = std::min<long long>(value * 10 + (token[i] - '0'), INT_MAX);
    return static_cast<int>(negative ? -value : value);
}
