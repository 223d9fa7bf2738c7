// Finding the sections of a catalog run.
#include "find_sections.h"

#include "command_line.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The section a file's name gives: up to its first ".".
std::string section_of_file(const fs::path& path)
{
    const std::string name = path.filename().string();
    return name.substr(0, name.find('.'));
}

bool add_file(const fs::path& path, std::vector<SectionInput>* found, std::FILE* err)
{
    const std::string name = section_of_file(path);
    if (!is_section_name(name.c_str())) {
        std::fprintf(err, "Error: Not a section's file name (psc_aaa, psc_aaa.gz, ...): %s\n", path.string().c_str());
        return false;
    }
    // An input whose size cannot be had counts as empty, for the order
    // and the progress alone: its conversion tells what is wrong with it.
    std::error_code size_error;
    const std::uintmax_t size = fs::file_size(path, size_error);
    // One whose time cannot be had is never up to date.
    std::error_code time_error;
    const fs::file_time_type time = fs::last_write_time(path, time_error);
    found->push_back(SectionInput{name, path, size_error ? 0 : size, time_error ? fs::file_time_type::max() : time});
    return true;
}

// A link whose target is missing: met, it is a section whose input the
// run reports as not readable, not one skipped without a word.
bool is_dangling_link(const fs::directory_entry& entry)
{
    std::error_code error;
    return entry.is_symlink(error) && !fs::exists(entry.path(), error);
}

// The section files of a folder; a section's text is taken over its .gz,
// and a file over a dangling link.
// @return false after naming a folder that cannot be read, with the
//         system's reason.
bool add_folder(const fs::path& folder, std::vector<SectionInput>* found, std::FILE* err)
{
    std::map<std::string, std::pair<fs::path, bool>> chosen; // the path, and whether it is a file
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        std::fprintf(err, "Error: The folder cannot be read: %s: %s\n", folder.string().c_str(), error.message().c_str());
        return false;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string file = entry.path().filename().string();
        if (!is_section_file_name(file)) continue;
        const bool regular = entry.is_regular_file(error);
        if (!regular && !is_dangling_link(entry)) {
            std::fprintf(err, "Passed over, not a file: %s\n", entry.path().string().c_str());
            continue;
        }
        const std::string name = section_of_file(entry.path());
        const auto known = chosen.find(name);
        const bool better = known == chosen.end() || (regular && !known->second.second)
                         || (regular == known->second.second && file.size() < known->second.first.filename().string().size());
        if (better) chosen[name] = {entry.path(), regular};
    }
    for (const auto& [name, path] : chosen) add_file(path.first, found, err);
    return true;
}

// Windows' names are told apart without regard to case, so its wildcards
// match so too (cmd's psc_A*.GZ names psc_aaa.gz).
bool same_character(char a, char b)
{
#ifdef _WIN32
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
#else
    return a == b;
#endif
}

bool has_wildcards(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

// The files a wildcard path names in its folder, in the order of their
// names; a folder that cannot be read is named on `err` with the reason.
std::vector<fs::path> expand_wildcards(const fs::path& pattern, std::FILE* err)
{
    std::vector<fs::path> files;
    const fs::path folder = pattern.has_parent_path() ? pattern.parent_path() : fs::path(".");
    const std::string wanted = pattern.filename().string();
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        std::fprintf(err, "Error: The folder cannot be read: %s: %s\n", folder.string().c_str(), error.message().c_str());
    }
    for (const fs::directory_entry& entry : entries) {
        if (matches_wildcards(wanted.c_str(), entry.path().filename().string().c_str())) {
            files.push_back(pattern.has_parent_path() ? entry.path() : entry.path().filename());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool add_path(const std::string& given, std::vector<SectionInput>* found, std::FILE* err)
{
    std::error_code error;
    const fs::path path(given);
    if (fs::is_directory(path, error)) return add_folder(path, found, err);
    // A dangling link, as a file: its run says why it cannot be read.
    if (fs::is_regular_file(path, error) || fs::is_symlink(path, error)) return add_file(path, found, err);
    if (!fs::exists(path, error) && has_wildcards(given)) {
        const std::vector<fs::path> files = expand_wildcards(path, err);
        bool good = !files.empty();
        for (const fs::path& file : files) good = add_path(file.string(), found, err) && good;
        if (files.empty()) std::fprintf(err, "Error: No file matches %s\n", given.c_str());
        return good;
    }
    std::fprintf(err, "Error: Neither a file nor a folder: %s\n", given.c_str());
    return false;
}

// One input a section: the same file found twice (a folder and a file in
// it) is kept once; two files for one section, which would write one .mat
// twice, are refused, each pair named.
bool keep_one_input_a_section(std::vector<SectionInput>* sections, std::FILE* err)
{
    std::vector<SectionInput> kept;
    bool good = true;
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
                         first->path.string().c_str(), section.path.string().c_str());
            good = false;
        }
        kept.push_back(section);
    }
    *sections = std::move(kept);
    return good;
}

} // namespace

bool is_section_file_name(const std::string& name)
{
    const bool stem = name.size() >= 7 && name.compare(0, 4, "psc_") == 0
                   && std::all_of(name.begin() + 4, name.begin() + 7, [](char c) { return c >= 'a' && c <= 'z'; });
    return stem && (name.size() == 7 || name.compare(7, std::string::npos, ".gz") == 0);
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
        } else if (*pattern != '\0' && (*pattern == '?' || same_character(*pattern, *name))) {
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
    bool good = true;
    if (paths.empty()) good = add_folder(".", sections, err);
    for (const std::string& path : paths) good = add_path(path, sections, err) && good;
    return keep_one_input_a_section(sections, err) && good;
}

void order_for_conversion(std::vector<SectionInput>* sections)
{
    std::stable_sort(sections->begin(), sections->end(), [](const SectionInput& a, const SectionInput& b) {
        return a.size != b.size ? a.size > b.size : a.name < b.name;
    });
}
