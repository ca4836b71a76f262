#if defined(_WIN32)

#include "host/platform/ChildProcess.h"
#include "host/platform/PipeWin32.h"

#include <cstdlib>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::wstring Widen(const std::string& text) {
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::wstring Number(const void* handle) { return std::to_wstring(reinterpret_cast<std::uintptr_t>(handle)); }

bool WriteAll(void* pipe, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(pipe, bytes, DWORD(size), &written, nullptr) || written == 0)
            return false;
        bytes += written;
        size -= written;
    }
    return true;
}

bool ReadAll(void* pipe, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        DWORD got = 0;
        if (!ReadFile(pipe, bytes, DWORD(size), &got, nullptr) || got == 0)
            return false;
        bytes += got;
        size -= got;
    }
    return true;
}

void Close(void*& handle) {
    if (handle)
        CloseHandle(handle);
    handle = nullptr;
}

// The child's job: its processes cannot leave it (no breakaway is allowed),
// each may commit at most memoryLimit bytes (0: no limit), and it ends them
// all once its last handle, the parent's, is closed - also when the parent
// is killed. port gets the job's notices.
HANDLE MakeJob(std::uint64_t memoryLimit, HANDLE& port) {
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (memoryLimit != 0) {
        limits.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        limits.ProcessMemoryLimit = SIZE_T(memoryLimit);
    }
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        CloseHandle(job);
        return nullptr;
    }
    port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    if (port) {
        JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{job, port};
        if (!SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &association,
                                     sizeof association))
            Close(port);
    }
    return job;
}

// True when the job's notices so far tell that a process of it met its
// memory limit.
bool MemoryLimitNoticed(HANDLE port) {
    bool met = false;
    DWORD message = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED detail = nullptr;
    while (port && GetQueuedCompletionStatus(port, &message, &key, &detail, 0))
        if (message == JOB_OBJECT_MSG_PROCESS_MEMORY_LIMIT || message == JOB_OBJECT_MSG_JOB_MEMORY_LIMIT)
            met = true;
    return met;
}

LONG WINAPI EndAtOnce(EXCEPTION_POINTERS* pointers) {
    // The exception's code becomes the exit code the parent reads.
    TerminateProcess(GetCurrentProcess(), pointers->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

TChildProcess::~TChildProcess() {
    CloseChannel();
    if (Process) {
        Kill();
        TChildEnd ignored;
        Wait(-1, ignored);
        Close(Process);
    }
    Close(Job);  // ends whatever is left in it
    Close(JobPort);
    Close(ReadDone);
}

bool TChildProcess::IsStarted() const { return Process != nullptr; }

bool TChildProcess::Start(const std::string& program, std::intptr_t handed, const TChildSetup& setup) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childReads = nullptr, parentWrites = nullptr, parentReads = nullptr, childWrites = nullptr;
    ReadDone = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ReadDone || !Output.Open() || !CreatePipe(&childReads, &parentWrites, &inherit, 0))
        return false;
    // The way back is overlapped on this side, so that a read can wait for
    // the child's end too.
    if (!CreateInboundPipe(parentReads, childWrites)) {
        CloseHandle(childReads);
        CloseHandle(parentWrites);
        return false;
    }
    // Only the child's ends are inherited, and only by this child: the
    // list below names them.
    SetHandleInformation(parentWrites, HANDLE_FLAG_INHERIT, 0);
    HANDLE shared = nullptr;
    DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(handed), GetCurrentProcess(), &shared, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    const HANDLE output = reinterpret_cast<HANDLE>(Output.ChildEnd());
    HANDLE list[4] = {childReads, childWrites, shared, output};

    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributeSpace(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeSpace.data());
    bool started = false;
    PROCESS_INFORMATION process{};
    if (shared && InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
        UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, list, sizeof list, nullptr,
                                  nullptr)) {
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof startup;
        startup.lpAttributeList = attributes;
        // Its standard output and error are the pipe the parent reads; no
        // standard input.
        startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
        startup.StartupInfo.hStdOutput = output;
        startup.StartupInfo.hStdError = output;
        const std::wstring path = Widen(program);
        std::wstring commandLine = L"\"" + path + L"\" " + Number(childReads) + L"," + Number(childWrites) + L" " +
                                   Number(shared) + L" " + std::to_wstring(GetCurrentProcessId());
        started = CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                 EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                                 nullptr, &startup.StartupInfo, &process) != 0;
        DeleteProcThreadAttributeList(attributes);
    }
    CloseHandle(childReads);
    CloseHandle(childWrites);
    if (shared)
        CloseHandle(shared);
    if (!started) {
        CloseHandle(parentWrites);
        CloseHandle(parentReads);
        return false;
    }
    // In its job before it runs, so that all it starts is in it too. Where
    // the system refuses (a job of the program's own that forbids nesting)
    // it runs without one.
    Job = MakeJob(setup.MemoryLimit, JobPort);
    if (Job && !AssignProcessToJobObject(Job, process.hProcess)) {
        Close(Job);
        Close(JobPort);
    }
    {
        const std::lock_guard lock(Lock);  // Kill may come from another thread
        Process = process.hProcess;
        if (Killed) {
            // Ended before it had started (a deadline that came first).
            if (Job)
                TerminateJobObject(Job, 1);
            TerminateProcess(Process, 1);
        }
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    Writing = parentWrites;
    Reading = parentReads;
    Output.Forward(setup.OutputLabel);
    return true;
}

bool TChildProcess::Send(const void* data, std::size_t size) { return Writing && WriteAll(Writing, data, size); }

bool TChildProcess::Receive(void* data, std::size_t size) {
    if (!Reading)
        return false;
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        // Ends when the child does, even while a process it started holds
        // the pipe.
        const long got = ReadOrWait(Reading, ReadDone, bytes, size, Process);
        if (got <= 0)
            return false;
        bytes += got;
        size -= std::size_t(got);
    }
    return true;
}

void TChildProcess::CloseChannel() {
    Close(Writing);
    Close(Reading);
}

void TChildProcess::Kill() {
    const std::lock_guard lock(Lock);
    // A child not started yet is ended as it starts.
    if (Collected)
        return;
    Killed = true;
    if (!Process)
        return;
    if (Job)
        TerminateJobObject(Job, 1);
    TerminateProcess(Process, 1);
}

bool TChildProcess::WasKilled() const {
    const std::lock_guard lock(Lock);
    return Killed;
}

bool TChildProcess::Collect(TChildEnd& end) {
    {
        const std::lock_guard lock(Lock);
        // What it started goes with it.
        if (Job)
            TerminateJobObject(Job, 1);
        DWORD code = 0;
        if (GetExitCodeProcess(Process, &code))
            // The codes of the system's exceptions have their two top bits set.
            Ending = {(code & 0xC0000000u) == 0xC0000000u ? TChildEnd::TKind::Exception : TChildEnd::TKind::Exited,
                      std::uint32_t(code)};
        Ending.OverMemoryLimit = MemoryLimitNoticed(JobPort);
        Collected = true;
        end = Ending;
    }
    Output.Stop();
    return true;
}

bool TChildProcess::Wait(int milliseconds, TChildEnd& end) {
    {
        const std::lock_guard lock(Lock);
        if (Collected || !Process) {
            end = Ending;
            return true;
        }
    }
    if (WaitForSingleObject(Process, milliseconds < 0 ? INFINITE : DWORD(milliseconds)) != WAIT_OBJECT_0)
        return false;
    return Collect(end);
}

TParentChannel::~TParentChannel() {
    Close(Writing);
    Close(Reading);
}

bool TParentChannel::Open(const std::string& name) {
    const auto comma = name.find(',');
    if (comma == std::string::npos)
        return false;
    Reading = reinterpret_cast<void*>(std::uintptr_t(std::strtoull(name.substr(0, comma).c_str(), nullptr, 10)));
    Writing = reinterpret_cast<void*>(std::uintptr_t(std::strtoull(name.substr(comma + 1).c_str(), nullptr, 10)));
    // Not passed on to processes the library may start.
    SetHandleInformation(Reading, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(Writing, HANDLE_FLAG_INHERIT, 0);
    return Reading && Writing;
}

bool TParentChannel::Send(const void* data, std::size_t size) { return WriteAll(Writing, data, size); }

bool TParentChannel::Receive(void* data, std::size_t size) { return ReadAll(Reading, data, size); }

bool PrepareChildProcess(const std::string&) {
    // No error box, no debugger: a crash ends the process with its code.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(EndAtOnce);
    return true;
}

#endif
