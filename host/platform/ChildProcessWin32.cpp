#if defined(_WIN32)

#include "host/platform/ChildProcess.h"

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

// Every child of the program goes with it, also when it is killed: the
// children are put into one job that ends its processes once its last
// handle, the program's, is closed.
HANDLE ChildrenJob() {
    static const HANDLE job = [] {
        const HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (made) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits);
        }
        return made;
    }();
    return job;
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
}

bool TChildProcess::IsStarted() const { return Process != nullptr; }

bool TChildProcess::Start(const std::string& program, std::intptr_t handed) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE childReads = nullptr, parentWrites = nullptr, parentReads = nullptr, childWrites = nullptr;
    if (!CreatePipe(&childReads, &parentWrites, &inherit, 0))
        return false;
    if (!CreatePipe(&parentReads, &childWrites, &inherit, 0)) {
        CloseHandle(childReads);
        CloseHandle(parentWrites);
        return false;
    }
    // Only the child's ends are inherited, and only by this child: the
    // list below names them.
    SetHandleInformation(parentWrites, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(parentReads, HANDLE_FLAG_INHERIT, 0);
    HANDLE shared = nullptr;
    DuplicateHandle(GetCurrentProcess(), reinterpret_cast<HANDLE>(handed), GetCurrentProcess(), &shared, 0, TRUE,
                    DUPLICATE_SAME_ACCESS);
    HANDLE list[3] = {childReads, childWrites, shared};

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
    if (const HANDLE job = ChildrenJob())
        AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    {
        const std::lock_guard lock(Lock);  // Kill may come from another thread
        Process = process.hProcess;
    }
    Writing = parentWrites;
    Reading = parentReads;
    return true;
}

bool TChildProcess::Send(const void* data, std::size_t size) { return Writing && WriteAll(Writing, data, size); }

bool TChildProcess::Receive(void* data, std::size_t size) { return Reading && ReadAll(Reading, data, size); }

void TChildProcess::CloseChannel() {
    Close(Writing);
    Close(Reading);
}

void TChildProcess::Kill() {
    const std::lock_guard lock(Lock);
    if (!Process || Collected)
        return;
    Killed = true;
    TerminateProcess(Process, 1);
}

bool TChildProcess::WasKilled() const {
    const std::lock_guard lock(Lock);
    return Killed;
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
    const std::lock_guard lock(Lock);
    DWORD code = 0;
    if (GetExitCodeProcess(Process, &code))
        // The codes of the system's exceptions have their two top bits set.
        Ending = {(code & 0xC0000000u) == 0xC0000000u ? TChildEnd::TKind::Exception : TChildEnd::TKind::Exited,
                  std::uint32_t(code)};
    Collected = true;
    end = Ending;
    return true;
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
