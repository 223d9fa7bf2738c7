// The standard streams' console on Windows: whether a stream shows on one,
// and its text relayed to it as UTF-16 (platform/console_relay.h).
#include "platform/console_relay.h"

#include "text/utf8_decoder.h"

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <new>
#include <windows.h>

namespace {

// The console the standard handle `which` (STD_OUTPUT_HANDLE,
// STD_ERROR_HANDLE) is, or nullptr where it is redirected.
HANDLE console_of(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

// What the relaying thread reads and where it shows it.
struct Relay {
    HANDLE pipe; // the read end
    HANDLE console;
};

// Hands `text` to the console. What the console does not take is dropped:
// the pipe must be read on, or its writers would wait for ever.
void show(HANDLE console, const std::u16string& text)
{
    constexpr std::size_t MOST_UNITS = 16384; // a call takes a DWORD's count; smaller calls keep it responsive
    const char16_t* units = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(left < MOST_UNITS ? left : MOST_UNITS);
        DWORD written = 0;
        if (!WriteConsoleW(console, units, chunk, &written, nullptr) || written == 0) return;
        units += written;
        left -= written;
    }
}

// The pipe's bytes, as they come, shown as whole characters; a character
// cut between two reads waits for the rest. Ends when every writer has
// closed the pipe.
DWORD WINAPI relay_to_console(void* parameter)
{
    const Relay relay = *static_cast<Relay*>(parameter);
    delete static_cast<Relay*>(parameter);
    Utf8Decoder decoder{};
    char bytes[4096];
    DWORD got = 0;
    while (ReadFile(relay.pipe, bytes, sizeof bytes, &got, nullptr) && got > 0) {
        show(relay.console, decode_utf8_piece(&decoder, std::string_view(bytes, got)));
    }
    show(relay.console, finish_utf8(&decoder));
    CloseHandle(relay.pipe);
    return 0;
}

// Points descriptor `fd` (1 or 2) of `stream` at the pipe's write end.
// The process's standard handle `which` stays the console, so that what
// asks it (is_terminal, the console's size) still finds it.
// @return a descriptor of the console, to be put back at the end, or -1
//         where the stream was left as it was.
int point_at_pipe(std::FILE* stream, int fd, DWORD which, int pipe_write)
{
    const int saved = _dup(fd);
    if (saved < 0) return -1;
    if (_dup2(pipe_write, fd) != 0) {
        _close(saved);
        return -1;
    }
    SetStdHandle(which, reinterpret_cast<HANDLE>(_get_osfhandle(saved)));
    // Each write goes on at once, as it went to the console: the two
    // streams show in the order they were written.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    return saved;
}

// Puts the console's own descriptors back where they were saved; the
// process's standard handles follow them.
void put_back_descriptors(ConsoleState* state)
{
    if (state->saved_out >= 0 && _dup2(state->saved_out, 1) == 0) {
        SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(1)));
    }
    if (state->saved_err >= 0 && _dup2(state->saved_err, 2) == 0) {
        SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
    }
}

void close_saved_descriptors(ConsoleState* state)
{
    if (state->saved_out >= 0) _close(state->saved_out);
    if (state->saved_err >= 0) _close(state->saved_err);
    state->saved_out = -1;
    state->saved_err = -1;
}

// Turns the console streams into one pipe and starts the thread that shows
// its text; where that cannot be done, they are left as they were.
// `state` gets what restore_console puts back.
void start_relay(bool out_is_console, bool err_is_console, ConsoleState* state)
{
    int ends[2];
    // Text mode, as the console's descriptors are: a newline is written as
    // CR LF, the bytes a redirected stream gets.
    if (_pipe(ends, 65536, _O_TEXT | _O_NOINHERIT) != 0) return;
    // The thread's own handle of the read end, which outlives the descriptor.
    HANDLE reader = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(_get_osfhandle(ends[0])), GetCurrentProcess(),
                         &reader, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        reader = nullptr;
    }
    _close(ends[0]);
    if (reader != nullptr && out_is_console) state->saved_out = point_at_pipe(stdout, 1, STD_OUTPUT_HANDLE, ends[1]);
    if (reader != nullptr && err_is_console) state->saved_err = point_at_pipe(stderr, 2, STD_ERROR_HANDLE, ends[1]);
    _close(ends[1]); // the streams hold the write end now
    const int shown = state->saved_out >= 0 ? state->saved_out : state->saved_err;
    Relay* relay =
        shown >= 0 ? new (std::nothrow) Relay{reader, reinterpret_cast<HANDLE>(_get_osfhandle(shown))} : nullptr;
    HANDLE thread = relay != nullptr ? CreateThread(nullptr, 0, relay_to_console, relay, 0, nullptr) : nullptr;
    if (thread == nullptr) {
        delete relay;
        if (reader != nullptr) CloseHandle(reader);
        put_back_descriptors(state);
        close_saved_descriptors(state);
        return;
    }
    state->relay = thread;
}

} // namespace

bool is_terminal(std::FILE* stream)
{
    if (stream == stdout) return console_of(STD_OUTPUT_HANDLE) != nullptr;
    if (stream == stderr) return console_of(STD_ERROR_HANDLE) != nullptr;
    return _isatty(_fileno(stream)) != 0;
}

void buffer_standard_output()
{
    if (!is_terminal(stdout)) std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
}

ConsoleState relay_console_text()
{
    ConsoleState state{0, -1, -1, nullptr};
    const bool out_is_console = console_of(STD_OUTPUT_HANDLE) != nullptr;
    const bool err_is_console = console_of(STD_ERROR_HANDLE) != nullptr;
    // The UTF-8 code page too, for what reaches the console as bytes where
    // the relay cannot be set up.
    const UINT previous = GetConsoleOutputCP(); // 0 without a console
    if (previous != 0 && previous != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) state.code_page = previous;
    if (out_is_console || err_is_console) start_relay(out_is_console, err_is_console, &state);
    return state;
}

void restore_console(ConsoleState state)
{
    std::fflush(stdout);
    std::fflush(stderr);
    // The pipe's last writers close with the console's descriptors back,
    // and the relay ends once it has shown what they wrote.
    put_back_descriptors(&state);
    if (state.relay != nullptr) {
        WaitForSingleObject(state.relay, INFINITE);
        CloseHandle(state.relay);
    }
    close_saved_descriptors(&state);
    if (state.code_page != 0) SetConsoleOutputCP(state.code_page);
}
