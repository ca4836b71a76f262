// Measures how the running Flipfield window answers on an X server (Xvfb),
// as a window manager and a person would meet it:
//  - ping: the round trip of a _NET_WM_PING sent to the window, as window
//    managers send it to tell whether a window still responds;
//  - expose: a window of its own is put over the board and taken away
//    again, and the time until the uncovered board is drawn again is taken;
//  - close: the time from a close request (WM_DELETE_WINDOW) to the close
//    question's window on the screen; the question is then cancelled.
// It also plays the person's side, White, with the first legal square it
// reads off the screen. Figures go to standard output, one line a kind.
//
// probe computers   start the game (Ctrl+N) and measure until it ends
// probe person      play White against the computer and measure until the end
// probe analysis    as person, with the analysis on (F11) all game long
// probe stopped PID stop the game's process for a second and measure it (the
//                   control: what the probes report of a window that hangs)

#include <csignal>
#include <sys/types.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

struct TSamples {
    const char* Name;
    std::vector<double> Values;

    void Print() const {
        if (Values.empty()) {
            std::printf("%-22s no samples\n", Name);
            return;
        }
        std::vector<double> sorted = Values;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size())))]; };
        std::printf("%-22s n=%-5zu median=%7.1f ms  p99=%7.1f ms  max=%7.1f ms\n", Name, sorted.size(), at(0.5),
                    at(0.99), sorted.back());
    }
};

class TProbe {
public:
    explicit TProbe(Display* display) : X(display), Root(DefaultRootWindow(display)) {
        Protocols = XInternAtom(X, "WM_PROTOCOLS", False);
        Ping = XInternAtom(X, "_NET_WM_PING", False);
        Delete = XInternAtom(X, "WM_DELETE_WINDOW", False);
        NetName = XInternAtom(X, "_NET_WM_NAME", False);
        Utf8 = XInternAtom(X, "UTF8_STRING", False);
        // Ping answers are sent to the root window for its structure events;
        // the question's window shows up as a MapNotify of its children.
        XSelectInput(X, Root, StructureNotifyMask | SubstructureNotifyMask);
    }

    // A viewable top-level window whose title is name; 0 when none.
    Window FindWindow(const std::string& name) {
        Window rootReturn, parent, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (!XQueryTree(X, Root, &rootReturn, &parent, &children, &count))
            return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(X, children[i], &attributes) && attributes.map_state == IsViewable &&
                TitleOf(children[i]) == name)
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
    }

    Window WaitForWindow(const std::string& name, int milliseconds) {
        const auto start = Clock::now();
        while (MillisecondsSince(start) < milliseconds) {
            if (Window window = FindWindow(name))
                return window;
            Sleep(10);
        }
        return 0;
    }

    // The round trip of one ping, or the time waited when no answer came.
    double PingOnce(Window window, int timeout) {
        const long serial = ++PingSerial;
        SendProtocol(window, Ping, serial);
        const auto start = Clock::now();
        while (MillisecondsSince(start) < timeout) {
            XEvent event;
            while (XPending(X)) {
                XNextEvent(X, &event);
                if (event.type == ClientMessage && Atom(event.xclient.data.l[0]) == Ping &&
                    event.xclient.data.l[1] == serial)
                    return MillisecondsSince(start);
            }
            WaitForEvents(1);
        }
        return MillisecondsSince(start);
    }

    // Covers part of the board with a window of a colour the game never
    // draws, uncovers it, and waits until the game has drawn it again.
    double ExposeOnce(Window window, int timeout) {
        constexpr unsigned long Magenta = 0xFF00FF;
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = Magenta;
        int x, y;
        Window child;
        XTranslateCoordinates(X, window, Root, 0, 0, &x, &y, &child);
        const int left = SquareX(2), top = SquareY(2), size = 4 * 50;
        const Window cover = XCreateWindow(X, Root, x + left, y + top, size, size, 0, CopyFromParent, InputOutput,
                                           CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(X, cover);
        XSync(X, False);
        Sleep(5);
        XDestroyWindow(X, cover);
        XSync(X, False);
        const auto start = Clock::now();
        // Four points of the uncovered square, one in each quarter.
        const int points[4][2] = {{left + 25, top + 25}, {left + 175, top + 25}, {left + 25, top + 175},
                                  {left + 175, top + 175}};
        while (MillisecondsSince(start) < timeout) {
            bool drawn = true;
            for (const auto& point : points)
                drawn = drawn && Pixel(window, point[0], point[1]) != Magenta;
            if (drawn)
                return MillisecondsSince(start);
            Sleep(1);
        }
        return MillisecondsSince(start);
    }

    // The time from a close request to the close question's window; the
    // question is then cancelled.
    double CloseQuestionOnce(Window window, int timeout) {
        Drain();
        SendProtocol(window, Delete, CurrentTime);
        const auto start = Clock::now();
        Window box = 0;
        while (!box && MillisecondsSince(start) < timeout) {
            XEvent event;
            while (!box && XPending(X)) {
                XNextEvent(X, &event);
                if (event.type == MapNotify && TitleOf(event.xmap.window).rfind("Вопрос", 0) == 0)
                    box = event.xmap.window;
            }
            if (!box)
                WaitForEvents(1);
        }
        const double elapsed = MillisecondsSince(start);
        if (!box) {
            std::fprintf(stderr, "no close question within %d ms\n", timeout);
            return elapsed;
        }
        SendProtocol(box, Delete, CurrentTime);  // the box's close: Cancel
        XSync(X, False);
        return elapsed;
    }

    // The game as it is drawn: 'W', 'B' or '.' per square (index row * 8 + column).
    std::string ReadBoard(Window window) {
        std::string board(64, '.');
        XImage* image = XGetImage(X, window, 0, 0, unsigned(SquareX(8)), unsigned(SquareY(8)), AllPlanes, ZPixmap);
        if (!image)
            return {};
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                // Off the disc's centre, where its shading is plain.
                const unsigned long pixel = XGetPixel(image, SquareX(row) + 18, SquareY(column) + 18);
                const int red = int(pixel >> 16 & 0xFF);
                if (IsBoardGreen(pixel))
                    continue;
                // A score's text may cross the point on an empty square; a
                // disc also covers the square above it, where no text is.
                if (ScoresShown && IsBoardGreen(XGetPixel(image, SquareX(row) + 25, SquareY(column) + 10)))
                    continue;
                board[size_t(row * 8 + column)] = red > 128 ? 'W' : 'B';
            }
        XDestroyImage(image);
        return board;
    }

    // The menu bar lies above the client area: found as the middle of the
    // offsets at which the start position reads right (a disc is read at
    // one point, which several offsets put inside it).
    bool FindClientOrigin(Window window) {
        const std::string start = StartPosition();
        int first = -1, last = -1;
        for (MenuHeight = 0; MenuHeight < 80; ++MenuHeight)
            if (ReadBoard(window) == start) {
                if (first < 0)
                    first = MenuHeight;
                last = MenuHeight;
            } else if (first >= 0) {
                break;
            }
        MenuHeight = (first + last) / 2;
        return first >= 0;
    }

    void Click(Window window, int row, int column) {
        char command[160];
        std::snprintf(command, sizeof command, "xdotool mousemove --window %lu %d %d click 1", window,
                      SquareX(row) + 25, SquareY(column) + 25);
        if (std::system(command) != 0)
            std::fprintf(stderr, "xdotool failed\n");
    }

    static std::string StartPosition() {
        std::string board(64, '.');
        board[27] = board[36] = 'W';
        board[28] = board[35] = 'B';
        return board;
    }

    int SquareX(int row) const { return 50 * (row + 1); }

    // The analysis's scores may stand on empty squares.
    bool ScoresShown = false;
    int SquareY(int column) const { return 50 * (column + 1) + MenuHeight; }

private:
    static bool IsBoardGreen(unsigned long pixel) {
        const int red = int(pixel >> 16 & 0xFF), green = int(pixel >> 8 & 0xFF), blue = int(pixel & 0xFF);
        return red < 60 && blue < 60 && green > 90;
    }

    void SendProtocol(Window window, Atom protocol, long data) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = Protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(protocol);
        event.xclient.data.l[1] = data;
        event.xclient.data.l[2] = long(window);
        XSendEvent(X, window, False, NoEventMask, &event);
        XFlush(X);
    }

    std::string TitleOf(Window window) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(X, window, NetName, 0, 256, False, Utf8, &type, &format, &count, &after, &data) ==
                Success &&
            data) {
            title.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        return title;
    }

    unsigned long Pixel(Window window, int x, int y) {
        XImage* image = XGetImage(X, window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 0;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    void WaitForEvents(int milliseconds) {
        fd_set descriptors;
        FD_ZERO(&descriptors);
        FD_SET(ConnectionNumber(X), &descriptors);
        timeval wait{0, milliseconds * 1000};
        select(ConnectionNumber(X) + 1, &descriptors, nullptr, nullptr, &wait);
    }

    void Drain() {
        XEvent event;
        while (XPending(X))
            XNextEvent(X, &event);
    }

    Display* X;
    Window Root;
    Atom Protocols, Ping, Delete, NetName, Utf8;
    long PingSerial = 0;
    int MenuHeight = 0;
};

// The legal squares of the game's rules on a board read off the screen.
bool IsLegal(const std::string& board, char own, int row, int column) {
    if (board[size_t(row * 8 + column)] != '.')
        return false;
    const char other = own == 'W' ? 'B' : 'W';
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
            if (!dr && !dc)
                continue;
            int r = row + dr, c = column + dc, seen = 0;
            for (; r >= 0 && r < 8 && c >= 0 && c < 8 && board[size_t(r * 8 + c)] == other; r += dr, c += dc)
                ++seen;
            if (seen && r >= 0 && r < 8 && c >= 0 && c < 8 && board[size_t(r * 8 + c)] == own)
                return true;
        }
    return false;
}

int LegalCount(const std::string& board, char own) {
    int n = 0;
    for (int i = 0; i < 64; ++i)
        n += IsLegal(board, own, i / 8, i % 8);
    return n;
}

int Discs(const std::string& board) { return int(64 - std::count(board.begin(), board.end(), '.')); }

bool GameOver(const std::string& board) {
    return board.size() == 64 && LegalCount(board, 'W') == 0 && LegalCount(board, 'B') == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode != "computers" && mode != "person" && mode != "analysis" && mode != "stopped") {
        std::fprintf(stderr, "usage: %s computers|person|analysis|stopped\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    TProbe probe(display);
    const Window window = probe.WaitForWindow("Реверси", 20000);
    if (!window || !probe.FindClientOrigin(window)) {
        std::fprintf(stderr, "the game's window with the start position was not found\n");
        return 1;
    }
    TSamples pings{"ping", {}}, exposes{"expose", {}}, thinking{"expose while thinking", {}},
        closes{"close question", {}};
    constexpr int Timeout = 30000;

    if (mode == "stopped") {
        // The control: what the same probes report of a window that handles
        // nothing for a second.
        const pid_t process = argc > 2 ? pid_t(std::atoi(argv[2])) : 0;
        auto stopped = [process](const std::function<void()>& measure) {
            if (process <= 0 || kill(process, SIGSTOP) != 0)
                return false;
            std::thread resume([process] {
                Sleep(1000);
                kill(process, SIGCONT);
            });
            measure();
            resume.join();
            Sleep(200);
            return true;
        };
        if (!stopped([&] { pings.Values.push_back(probe.PingOnce(window, Timeout)); }) ||
            !stopped([&] { exposes.Values.push_back(probe.ExposeOnce(window, Timeout)); })) {
            std::fprintf(stderr, "no process to stop\n");
            return 1;
        }
        pings.Print();
        exposes.Print();
        return 0;
    }

    if (mode == "computers") {
        if (std::system("xdotool key ctrl+n") != 0)
            std::fprintf(stderr, "xdotool failed\n");
    }
    const bool person = mode == "person" || mode == "analysis";
    if (mode == "analysis") {
        probe.ScoresShown = true;
        if (std::system("xdotool key F11") != 0)
            std::fprintf(stderr, "xdotool failed\n");
    }
    const auto start = Clock::now();
    auto lastClose = Clock::now(), lastChange = Clock::now(), lastClick = Clock::now();
    std::string board = probe.ReadBoard(window);
    // The person's turn comes when the disc count reaches target: its own
    // disc, then the computer's. Until then the computer is to move.
    int target = 0;
    int step = 0;
    while (MillisecondsSince(start) < 3600 * 1000.0) {
        const bool computerTurn = mode == "computers" || Discs(board) < target;
        pings.Values.push_back(probe.PingOnce(window, Timeout));
        if (++step % 4 == 0) {
            const double expose = probe.ExposeOnce(window, Timeout);
            exposes.Values.push_back(expose);
            if (computerTurn)
                thinking.Values.push_back(expose);
        }
        // Now and then, while a computer is to move, the user closes the
        // window and cancels the question.
        if (computerTurn && !GameOver(board) && MillisecondsSince(lastClose) > 10000 &&
            MillisecondsSince(lastClick) > 1000) {
            closes.Values.push_back(probe.CloseQuestionOnce(window, Timeout));
            lastClose = Clock::now();
        }
        const std::string now = probe.ReadBoard(window);
        if (now != board) {
            board = now;
            lastChange = Clock::now();
        }
        // A move's flips follow its disc after the move pause; a board read
        // while a box was over it is read again.
        const bool settled = MillisecondsSince(lastChange) > 1000;
        if (settled && GameOver(board) && MillisecondsSince(lastChange) > 2000)
            break;
        if (person && !computerTurn && settled) {
            if (LegalCount(board, 'W') == 0) {
                target = Discs(board) + 1;  // White passes: the computer moves again
            } else {
                for (int i = 0; i < 64; ++i)
                    if (IsLegal(board, 'W', i / 8, i % 8)) {
                        probe.Click(window, i / 8, i % 8);
                        break;
                    }
                target = Discs(board) + 2;
                lastClick = Clock::now();
            }
        }
        Sleep(20);
    }
    std::printf("game over after %.0f s, %d discs\n", MillisecondsSince(start) / 1000, Discs(board));
    pings.Print();
    exposes.Print();
    thinking.Print();
    closes.Print();
    XCloseDisplay(display);
    return 0;
}
