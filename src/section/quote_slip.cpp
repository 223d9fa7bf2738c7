// The hint at cmd's quote slip.
#include "section/quote_slip.h"

#include "text/shown_text.h"

#include <cstring>
#include <string>

// Finds the first double quote in the path and builds both suggested spellings from the text
// before it, as shown_name gives it.
void hint_at_quote_slip(const char* path, std::FILE* err)
{
    const char* quote = std::strchr(path, '"');
    if (quote == nullptr) return;
    const std::string meant = shown_name(std::string(path, static_cast<std::size_t>(quote - path)));
    // The character after the quote picks the wording: a" ends there, a" --into out gets the
    // clause on joined words.
    std::fprintf(err,
                 " A path %s a quote: in cmd a backslash before a closing quote keeps the quote%s;"
                 " leave the backslash out (\"%s\") or double it (\"%s\\\\\").\n",
                 quote[1] == '\0' ? "ends in" : "holds",
                 quote[1] == '\0' ? "" : ", and the words after it join the path", meant.c_str(), meant.c_str());
}
