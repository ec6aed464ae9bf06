#pragma once
// Memory Fill: the options the fill dialog's fields give and the value each
// unit receives.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

enum class FillMode { Random, Sequential, Pattern };

// The dialog's fields as typed; every field starts as "0".
struct FillFields {
    FillMode mode = FillMode::Random;
    std::string start = "0";
    std::string increment = "0";
    std::string size = "0";
    std::string pattern = "0";
};

struct FillOptions {
    FillMode mode = FillMode::Random;
    uint32_t start = 0;
    uint32_t increment = 0;
    uint32_t size = 0;  // in bytes; a remainder smaller than a unit is not filled
    std::vector<uint32_t> pattern;
};

// The pattern store holds this many values.
constexpr size_t kMaxPatternValues = 32;

// The options, or the complaint to refuse the fields with (the dialog stays open).
struct FillReading {
    std::optional<FillOptions> options;
    std::string complaint;
};
FillReading ReadFillOptions(const FillFields& fields);

// The values of consecutive units, each cut to the unit width.
class FillValues {
public:
    // Random values are seeded with the current time.
    FillValues(const FillOptions& options, int width);
    uint32_t Next();

private:
    const FillOptions& m_options;
    uint32_t m_mask;
    uint32_t m_running;
    size_t m_index = 0;
    std::mt19937 m_random;
};
