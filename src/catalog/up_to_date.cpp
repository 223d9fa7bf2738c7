// Whether a catalog run may pass a section over.
#include "up_to_date.h"

#include "section/existing_output.h"
#include "section_record.h"

// The count is passed on only for a whole matrix of this section; -1 can't be a count, so the
// caller tells a refusal by its sign, and a complete matrix of 0 columns still passes.
std::int64_t complete_matrix_columns(const std::string& path, const std::string& section)
{
    const OutputFound found = look_at_output(path, section);
    return found.kind == OutputKind::SECTION_MATRIX && found.whole ? found.columns : -1;
}

UpToDate judge_up_to_date(const std::string& section, ChangeTime input_time, const std::string& matrix,
                          const std::string& log)
{
    const UpToDate no{false, {}};
    ChangeTime matrix_time{};
    ChangeTime log_time{};
    if (!last_change_time(matrix, &matrix_time) || !last_change_time(log, &log_time)) return no;
    if (!is_newer(matrix_time, input_time) || !is_newer(log_time, input_time)) return no;
    const std::int64_t columns = complete_matrix_columns(matrix, section);
    if (columns < 0) return no;
    const LogRecord record = read_section_record(log, section);
    // Ties the log to this matrix: a clean log telling of 2971 lines saved beside a matrix of 2970
    // columns has the section converted again.
    if (!record.clean || record.tally.lines_saved != columns) return no;
    return UpToDate{true, record.tally};
}
