// Raw deflate by ISA-L's inflate.
#include "inflater.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <new>

namespace {

// ISA-L says why only by a number; kept for refusal_isal.
struct IsalInflation {
    inflate_state state;
    int result;
};

void* create_isal() { return new (std::nothrow) IsalInflation; }

void destroy_isal(void* inflation) { delete static_cast<IsalInflation*>(inflation); }

void reset_isal(void* inflation)
{
    auto* isal = static_cast<IsalInflation*>(inflation);
    isal->result = ISAL_DECOMP_OK;
    inflate_state* const state = &isal->state;
    isal_inflate_init(state);
    // Raw deflate, the CRC-32 of its text kept; no header, no trailer.
    state->crc_flag = ISAL_GZIP_NO_HDR;
}

// ISA-L takes at most 4 GiB a call.
std::uint32_t clamp32(std::size_t size) { return size > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(size); }

InflateStep inflate_isal(void* inflation, const unsigned char* in, std::size_t in_size, unsigned char* out,
                         std::size_t out_size)
{
    auto* isal = static_cast<IsalInflation*>(inflation);
    inflate_state* const state = &isal->state;
    state->next_in = const_cast<unsigned char*>(in); // read only
    state->avail_in = clamp32(in_size);
    state->next_out = out;
    state->avail_out = clamp32(out_size);
    const int result = isal_inflate(state);
    isal->result = result;
    const auto consumed = static_cast<std::size_t>(state->next_in - in);
    const auto produced = static_cast<std::size_t>(state->next_out - out);
    if (result != ISAL_DECOMP_OK) return InflateStep{consumed, produced, InflateState::DAMAGED};
    if (state->block_state == ISAL_BLOCK_FINISH) {
        // Bytes ISA-L loaded ahead past the stream's end belong to the
        // trailer that follows it.
        const auto unused = static_cast<std::size_t>(state->read_in_length / 8);
        return InflateStep{consumed - unused, produced, InflateState::STREAM_END};
    }
    return InflateStep{consumed, produced, InflateState::RUNNING};
}

std::uint32_t text_crc_isal(const void* inflation) { return static_cast<const IsalInflation*>(inflation)->state.crc; }

const char* refusal_isal(const void* inflation)
{
    switch (static_cast<const IsalInflation*>(inflation)->result) {
    case ISAL_INVALID_BLOCK: return "invalid block";
    case ISAL_INVALID_SYMBOL: return "invalid symbol";
    case ISAL_INVALID_LOOKBACK: return "invalid lookback distance";
    default: return "other";
    }
}

std::uint32_t crc32_isal(std::uint32_t crc, const unsigned char* bytes, std::size_t size)
{
    return crc32_gzip_refl(crc, bytes, size);
}

} // namespace

const Inflater& isal_inflater()
{
    static constexpr Inflater INFLATER{"ISA-L",       create_isal,  destroy_isal, reset_isal,
                                       text_crc_isal, inflate_isal, refusal_isal, crc32_isal};
    return INFLATER;
}
