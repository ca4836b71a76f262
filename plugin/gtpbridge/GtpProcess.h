#pragma once
// An outside engine spoken to in GTP over its standard input and output:
// started as a child process (no shell), one command and its reply at a
// time. The engine's death shows as a failed command, never as a signal in
// the host: a write to a closed pipe keeps SIGPIPE off the calling thread.

#include <string>
#include <vector>

namespace gtpbridge {

class TGtpProcess {
public:
    TGtpProcess() = default;
    // Stops an engine still running.
    ~TGtpProcess();
    TGtpProcess(const TGtpProcess&) = delete;
    TGtpProcess& operator=(const TGtpProcess&) = delete;

    // Runs program with arguments; false (and Error says why) when it cannot
    // be started.
    bool Start(const std::string& program, const std::vector<std::string>& arguments);
    bool IsRunning() const { return Pid > 0; }

    // Sends one command line and reads its reply up to the blank line that
    // ends it. The reply's text is what follows "=" (trimmed); false when the
    // engine answered "?" (reply holds its text) or has gone (Error).
    bool Command(const std::string& command, std::string& reply);

    // Asks the engine to quit, closes its input and collects it; an engine
    // that does not end within a moment is killed.
    void Stop();

    const std::string& Error() const { return LastError; }

private:
    bool WriteAll(const std::string& text);
    bool ReadReply(std::string& text);

    int Pid = -1;
    int ToEngine = -1;
    int FromEngine = -1;
    std::string Pending;  // bytes read past the last reply
    std::string LastError;
};

}  // namespace gtpbridge
