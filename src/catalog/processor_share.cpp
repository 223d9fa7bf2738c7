// The catalog run's share of the processors, as an input stage asks it.
#include "processor_share.h"

namespace {

bool spare_processor(const void* share) { return processor_to_spare(*static_cast<const ProcessorShare*>(share)); }

} // namespace

bool processor_to_spare(const ProcessorShare& share)
{
    return share.sections.load(std::memory_order_relaxed) < share.processors;
}

ThreadPermit spare_processor_permit(const ProcessorShare* share) { return ThreadPermit{spare_processor, share}; }
