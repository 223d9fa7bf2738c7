// Options typed with one dash or a slash.
#include "option_slip.h"

#include "platform/paths.h"

#include <cctype>
#include <cstring>

namespace {

struct OptionWord {
    const char* word;
    const char* option;
    bool slash_only; // "/v" is Windows' own version switch; "-v" is too many programs' other option
};

constexpr OptionWord OPTION_WORDS[] = {
    {"all", "--all", false},   {"into", "--into", false},       {"jobs", "--jobs", false}, {"force", "--force", false},
    {"help", "--help", false}, {"version", "--version", false}, {"v", "--version", true},
};

// Whether `word`, up to `length`, is `wanted`, in any case.
bool same_word(const char* word, std::size_t length, const char* wanted)
{
    if (std::strlen(wanted) != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(word[i])) != wanted[i]) return false;
    }
    return true;
}

bool exists(const char* path) { return path_target(path) != PathTarget::NONE; }

} // namespace

const char* option_meant(const char* argument)
{
    const bool slash = argument[0] == '/';
    const bool one_dash = argument[0] == '-' && argument[1] != '-';
    if (!slash && !one_dash) return nullptr;
    const char* word = argument + 1;
    const std::size_t length = std::strcspn(word, "=:");
    for (const OptionWord& known : OPTION_WORDS) {
        if ((slash || !known.slash_only) && same_word(word, length, known.word)) {
            return slash && exists(argument) ? nullptr : known.option;
        }
    }
    return nullptr;
}
