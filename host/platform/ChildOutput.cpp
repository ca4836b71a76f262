#include "host/platform/ChildOutput.h"

#include <cstdio>
#include <utility>

TOutputLines::TOutputLines(std::string label, std::size_t cap, TWrite write)
    : Label(std::move(label)), Cap(cap), Write(std::move(write)) {}

void TOutputLines::Emit(std::string_view text) {
    if (Dropping)
        return;
    if (Passed + text.size() > Cap) {
        Dropping = true;
        const std::string size =
            Cap % (std::size_t(1) << 20) == 0 ? std::to_string(Cap >> 20) + " MiB" : std::to_string(Cap) + " bytes";
        Write(Label + "(more than " + size + " of output: the rest is dropped)\n");
        return;
    }
    Passed += text.size();
    std::string line = Label;
    line.append(text);
    line.push_back('\n');
    Write(line);
}

void TOutputLines::Feed(const char* data, std::size_t size) {
    // Read on, once dropping, but keep nothing: the child must not block on
    // a full pipe.
    if (Dropping)
        return;
    Pending.append(data, size);
    std::size_t start = 0;
    for (std::size_t end; (end = Pending.find('\n', start)) != std::string::npos; start = end + 1) {
        std::size_t length = end - start;
        if (length > 0 && Pending[end - 1] == '\r')
            --length;  // Windows' line ends
        Emit(std::string_view(Pending).substr(start, length));
    }
    Pending.erase(0, start);
    while (Pending.size() >= LineLimit) {
        Emit(std::string_view(Pending).substr(0, LineLimit));
        Pending.erase(0, LineLimit);
    }
}

void TOutputLines::Finish() {
    if (!Pending.empty())
        Emit(Pending);
    Pending.clear();
}

void WriteToStandardError(std::string_view line) {
    // One call, so that lines of several children and the program's own do
    // not interleave within a line.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}
