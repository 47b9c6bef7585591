#include "desktop/display_check.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace lht {
namespace {

QtMessageHandler qtHandler = nullptr;

// Qt's messages while it starts its platform, held until it has one: where
// it has none they are dropped (its plugin's failure and its advice to
// reinstall, in English, for a display that is simply not there).
struct Held {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString message;
};
bool holding = false;
std::vector<Held> held;

const char* variable(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? v : nullptr;
}

// "NAME=value" (printable, cut where long), or "NAME 没有设置".
std::string named(const char* name) {
    const char* v = variable(name);
    if (v == nullptr) return std::string(name) + " 没有设置";
    return std::string(name) + "=" + printableCut(v);
}

void release() {
    holding = false;
    for (const Held& h : held) {
        const QMessageLogContext context(h.file.c_str(), h.line, h.function.c_str(), h.category.c_str());
        qtHandler(h.type, context, h.message);
    }
    held.clear();
    held.shrink_to_fit();
}

// Qt ends the program with a fatal message while the application object
// starts where no platform it tries can be started: the display it names
// cannot be opened.
void sayFailedDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (!holding) {
        qtHandler(type, context, message);
        return;
    }
    if (type == QtFatalMsg) {
        std::string what = variable("QT_QPA_PLATFORM") ? named("QT_QPA_PLATFORM") + "，" : std::string();
        what += named("DISPLAY") + "，" + named("WAYLAND_DISPLAY");
        std::fprintf(stderr,
                     "量衡通：无法打开图形界面（%s）：那里没有正在运行的显示服务器，或者它拒绝了连接。\n"
                     "请在桌面环境中运行，或重新用 ssh -X（X11 转发）登录后运行。\n",
                     what.c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    const auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
    if (held.size() < 64)
        held.push_back(
            {type, text(context.file), text(context.function), text(context.category), context.line, message});
}

}  // namespace

std::string printableCut(std::string text) {
    const bool cut = text.size() > 40;
    text.resize(std::min<std::size_t>(text.size(), 40));
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = '?';
    return cut ? text + "..." : text;
}

bool checkDisplay() {
    if (!variable("QT_QPA_PLATFORM") && !variable("DISPLAY") && !variable("WAYLAND_DISPLAY")) {
        std::fputs(
            "量衡通：找不到图形界面，无法打开窗口（DISPLAY 和 WAYLAND_DISPLAY 均未设置）。\n"
            "请在桌面环境中运行，或用 ssh -X（X11 转发）登录后运行。\n",
            stderr);
        return false;
    }
    qtHandler = qInstallMessageHandler(sayFailedDisplay);
    holding = true;
    // Called by the application object once its platform is started.
    qAddPreRoutine(release);
    return true;
}

}  // namespace lht
