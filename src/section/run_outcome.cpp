// The words for a run's refusal.
#include "run_outcome.h"

// Returns string literals, so the pointer stays valid for the whole run and is never freed;
// refusals that share a text cannot be told apart by it.
const char* refusal_reason(Refusal refusal)
{
    switch (refusal) {
    case Refusal::BAD_SECTION_NAME: return "not a section name";
    case Refusal::INPUT_UNOPENED: return "input not readable";
    case Refusal::OTHER_FORMAT: return "another format";
    case Refusal::NOT_CATALOG:
    case Refusal::MAT_FILE_INPUT: return "not a catalog section";
    case Refusal::OUTPUT_REFUSED:
    case Refusal::OUTPUT_KEPT: return "output not replaced";
    case Refusal::OUTPUT_UNOPENED: return "output not writable";
    case Refusal::OUT_OF_MEMORY: return "out of memory";
    case Refusal::OUTPUT_BUSY: return "another run is converting it";
    // With no default label, compilers can warn of an enumerator left out here; NONE leaves the
    // switch for the empty string, never nullptr.
    case Refusal::NONE: break;
    }
    return "";
}
