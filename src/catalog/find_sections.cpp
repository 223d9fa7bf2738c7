// Finding the sections of a catalog run.
#include "find_sections.h"

#include "platform/paths.h"
#include "platform/section_lock.h"

#include "section/quote_slip.h"
#include "section/section_name.h"
#include "text/shown_text.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The section a file's name gives: up to its first ".".
std::string section_of_file(const fs::path& path)
{
    const std::string name = utf8_text(path.filename());
    return name.substr(0, name.find('.'));
}

bool same_name(const std::string& a, const char* b)
{
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, same_name_character);
}

// The files skipped, on one line: their count and the first three, in the
// order of their paths. A folder of thousands of other files would
// otherwise bury the run's own lines under a line for each.
void report_skipped(std::vector<fs::path> skipped, std::FILE* err)
{
    constexpr std::size_t NAMED = 3;
    if (skipped.empty()) return;
    std::sort(skipped.begin(), skipped.end());
    skipped.erase(std::unique(skipped.begin(), skipped.end()), skipped.end()); // a folder given twice
    const bool one = skipped.size() == 1;
    std::fprintf(err, "Skipped %zu %s not a section's file name (psc_aaa, psc_aaa.gz, ...): ", skipped.size(),
                 one ? "file that is" : "files that are");
    for (std::size_t i = 0; i < skipped.size() && i < NAMED; ++i) {
        std::fprintf(err, "%s%s", i == 0 ? "" : ", ", shown_name(utf8_text(skipped[i])).c_str());
    }
    std::fputs(skipped.size() > NAMED ? ", ...\n" : "\n", err);
}

void add_input(const std::string& name, const fs::path& path, const fs::path& passed_over,
               std::vector<SectionInput>* found)
{
    // An input whose size cannot be had counts as empty, for the order
    // and the progress alone: its conversion tells what is wrong with it.
    std::error_code size_error;
    const std::uintmax_t size = fs::file_size(path, size_error);
    // One whose time cannot be had is never up to date.
    ChangeTime time{};
    if (!arrival_time(utf8_text(path), &time)) time.ticks = std::numeric_limits<std::int64_t>::max();
    const InputKind kind = path.extension() == DOWNLOAD_SUFFIX ? InputKind::GZIP : InputKind::TEXT;
    found->push_back(SectionInput{name, path, size_error ? 0 : size, time, passed_over, kind});
}

bool add_file(const fs::path& path, std::vector<SectionInput>* found, std::FILE* err)
{
    const std::string name = section_of_file(path);
    if (!is_section_name(name.c_str())) {
        std::fprintf(err, "Error: Not a section's file name (psc_aaa, psc_aaa.gz, ...): %s\n",
                     shown_name(utf8_text(path)).c_str());
        // A shell's psc_* names the files one by one: a folder given
        // instead has them skipped.
        std::fputs(" To pass over such files, name their folder instead: starsift --all FOLDER\n", err);
        return false;
    }
    add_input(name, path, {}, found);
    return true;
}

// A link whose target is missing: met, it is a section whose input the
// run reports as not readable, not one skipped without a word.
bool is_dangling_link(const fs::path& path)
{
    std::error_code error;
    return fs::is_symlink(path, error) && !fs::exists(path, error);
}

// What the search found so far: the sections, and the files met in a
// listing that are no section's, named once at the end.
struct Found {
    std::vector<SectionInput>* sections;
    std::vector<fs::path> skipped;
};

// The files met in a listing (a folder's, or a wildcard's matches): the
// section files taken, a section's text over its .gz, which is passed
// over, and a file over a dangling link; the run's own files passed over
// in silence; every other one kept to be named.
void add_listed(const std::vector<fs::path>& listed, Found* found)
{
    std::map<std::string, std::vector<fs::path>> files;
    for (const fs::path& path : listed) {
        const std::string file = utf8_text(path.filename());
        if (is_own_file_name(file)) continue;
        if (is_section_file_name(file)) {
            files[section_of_file(path)].push_back(path);
        } else {
            found->skipped.push_back(path);
        }
    }
    for (auto& [name, paths] : files) {
        // A file before a dangling link; the shorter name is the text:
        // psc_aaa before psc_aaa.gz.
        std::sort(paths.begin(), paths.end(), [](const fs::path& a, const fs::path& b) {
            const bool a_dangles = is_dangling_link(a);
            if (a_dangles != is_dangling_link(b)) return !a_dangles;
            return utf8_text(a.filename()).size() < utf8_text(b.filename()).size();
        });
        add_input(name, paths[0], paths.size() > 1 ? paths[1] : fs::path(), found->sections);
    }
}

// Names the folder that cannot be read on `err`, with the system's reason.
void report_unreadable_folder(const fs::path& folder, const std::error_code& error, std::FILE* err)
{
    std::fprintf(err, "Error: The folder cannot be read: %s: %s\n", shown_name(utf8_text(folder)).c_str(),
                 error.message().c_str());
}

// The files of a folder, as listed, dangling links among them; folders in
// it are not looked into, and anything else named as a section's file is
// said to be passed over. The current folder's by their names alone, as a
// shell's * gives them.
// @return false after naming a folder that cannot be read.
bool add_folder(const fs::path& folder, Found* found, std::FILE* err)
{
    const bool here = folder == fs::path(".");
    std::vector<fs::path> files;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        report_unreadable_folder(folder, error, err);
        return false;
    }
    for (const fs::directory_entry& entry : entries) {
        const fs::path path = here ? entry.path().filename() : entry.path();
        if (entry.is_regular_file(error) || is_dangling_link(entry.path())) {
            files.push_back(path);
        } else if (is_section_file_name(utf8_text(entry.path().filename()))) {
            std::fprintf(err, "Passed over, not a file: %s\n", shown_name(utf8_text(path)).c_str());
        }
    }
    add_listed(files, found);
    return true;
}

bool has_wildcards(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

// The files a wildcard path names in its folder, in the order of their
// names; a folder that cannot be read is named on `err` with the reason.
std::vector<fs::path> expand_wildcards(const fs::path& pattern, std::FILE* err)
{
    std::vector<fs::path> files;
    const fs::path folder = pattern.has_parent_path() ? pattern.parent_path() : fs::path(".");
    const std::string wanted = utf8_text(pattern.filename());
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error && error != std::errc::no_such_file_or_directory) report_unreadable_folder(folder, error, err);
    for (const fs::directory_entry& entry : entries) {
        if (matches_wildcards(wanted.c_str(), utf8_text(entry.path().filename()).c_str())) {
            files.push_back(pattern.has_parent_path() ? entry.path() : entry.path().filename());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool add_path(const std::string& given, Found* found, std::FILE* err)
{
    std::error_code error;
    const fs::path path = utf8_path(given);
    if (fs::is_directory(path, error)) return add_folder(path, found, err);
    // The run's own files, given by name (the shell's psc_*), are no inputs.
    // A dangling link, as a file: its run says why it cannot be read.
    if (fs::is_regular_file(path, error) || is_dangling_link(path)) {
        return is_own_file_name(utf8_text(path.filename())) || add_file(path, found->sections, err);
    }
    if (!fs::exists(path, error) && has_wildcards(given)) {
        const std::vector<fs::path> matches = expand_wildcards(path, err);
        bool good = !matches.empty();
        std::vector<fs::path> files;
        for (const fs::path& match : matches) {
            if (fs::is_regular_file(match, error) || is_dangling_link(match)) {
                files.push_back(match);
            } else {
                good = add_path(utf8_text(match), found, err) && good;
            }
        }
        add_listed(files, found);
        if (matches.empty()) {
            std::fprintf(err, "Error: No file matches %s\n", shown_name(given).c_str());
            hint_at_quote_slip(given.c_str(), err);
        }
        return good;
    }
    std::fprintf(err, "Error: Neither a file nor a folder: %s\n", shown_name(given).c_str());
    hint_at_quote_slip(given.c_str(), err);
    return false;
}

// One input a section: the same file found twice (a folder and a file in
// it) is kept once; two files for one section, which would write one .mat
// twice, are refused, each pair named.
bool keep_one_input_a_section(std::vector<SectionInput>* sections, std::FILE* err)
{
    std::vector<SectionInput> kept;
    bool good = true;
    bool one_folder = false; // a pair in one folder, as a shell's psc_* names them
    for (const SectionInput& section : *sections) {
        const auto same_name = [&](const SectionInput& known) { return known.name == section.name; };
        const auto same_file = [&](const SectionInput& known) {
            std::error_code error;
            return same_name(known) && fs::equivalent(known.path, section.path, error);
        };
        if (std::any_of(kept.begin(), kept.end(), same_file)) continue;
        const auto first = std::find_if(kept.begin(), kept.end(), same_name);
        if (first != kept.end()) {
            std::fprintf(err, "Error: Two inputs for section %s: %s and %s\n", section.name.c_str(),
                         shown_name(utf8_text(first->path)).c_str(), shown_name(utf8_text(section.path)).c_str());
            good = false;
            one_folder = one_folder || first->path.parent_path() == section.path.parent_path();
        }
        kept.push_back(section);
    }
    // Met in a folder, a section's text is read and its .gz passed over.
    if (one_folder) {
        std::fputs(" To read the text of such a section, name its folder instead: starsift --all FOLDER\n", err);
    }
    *sections = std::move(kept);
    return good;
}

} // namespace

bool is_own_file_name(const std::string& name)
{
    if (same_name(name, LOCK_FILE_NAME)) return true;
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || !is_section_name(name.substr(0, dot).c_str())) return false;
    const std::string suffix = name.substr(dot);
    return same_name(suffix, ".mat") || same_name(suffix, ".log") || same_name(suffix, ".mat.partial")
        || same_name(suffix, ".log.partial");
}

bool matches_wildcards(const char* pattern, const char* name)
{
    // The last "*" met and the name's place it took over; a mismatch
    // after it lets that "*" take one more character. Linear in practice,
    // and never exponential in the number of stars.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern != '\0' && (*pattern == '?' || same_name_character(*pattern, *name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == '\0';
}

bool find_sections(const std::vector<std::string>& paths, std::vector<SectionInput>* sections, std::FILE* err)
{
    sections->clear();
    Found found{sections, {}};
    bool good = true;
    if (paths.empty()) good = add_folder(".", &found, err);
    for (const std::string& path : paths) good = add_path(path, &found, err) && good;
    report_skipped(std::move(found.skipped), err);
    return keep_one_input_a_section(sections, err) && good;
}

void order_for_conversion(std::vector<SectionInput>* sections)
{
    std::stable_sort(sections->begin(), sections->end(), [](const SectionInput& a, const SectionInput& b) {
        return a.size != b.size ? a.size > b.size : a.name < b.name;
    });
}
