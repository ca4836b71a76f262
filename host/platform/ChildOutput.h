#pragma once
// What a child process writes to its standard output and error: read
// through a pipe of its own and passed on to the parent's standard error,
// each line with the child's label before it, so that it never mixes into
// what the parent writes to its standard output (flipfield-match's
// results). A child that writes without end is cut off past a cap.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

// The lines of one child: label before each, at most cap bytes of the
// child's own, then one line that says the rest is dropped. A line longer
// than LineLimit is passed on in pieces; one left open at the end is ended.
class TOutputLines {
public:
    static constexpr std::size_t DefaultCap = std::size_t(1) << 20, LineLimit = 4096;
    using TWrite = std::function<void(std::string_view line)>;  // one whole line, '\n' included

    TOutputLines(std::string label, std::size_t cap, TWrite write);
    void Feed(const char* data, std::size_t size);
    void Finish();

private:
    void Emit(std::string_view text);

    const std::string Label;
    const std::size_t Cap;
    const TWrite Write;
    std::string Pending;
    std::size_t Passed = 0;
    bool Dropping = false;
};

// Writes line to the program's standard error in one piece.
void WriteToStandardError(std::string_view line);

// The pipe and the thread that reads it.
class TChildOutput {
public:
    TChildOutput() = default;
    ~TChildOutput();
    TChildOutput(const TChildOutput&) = delete;
    TChildOutput& operator=(const TChildOutput&) = delete;

    // Makes the pipe. The child's end (a file descriptor, or an inheritable
    // HANDLE) is given to the child as its standard output and error.
    bool Open();
    std::intptr_t ChildEnd() const;
    // Once the child has started: the parent's copy of the child's end is
    // closed and the reading starts.
    void Forward(const std::string& label);
    // Takes what the pipe holds, without waiting for writers that may
    // never close it (a process that left the child's group), and ends the
    // reading. For a child that has ended.
    void Stop();

private:
    void Read(TOutputLines lines);

#if defined(_WIN32)
    void* Parent = nullptr;  // overlapped end
    void* Child = nullptr;
    void* Stopping = nullptr;  // an event
#else
    int Parent = -1;
    int Child = -1;
    int StopWrite = -1, StopRead = -1;
#endif
    std::thread Reader;
};
