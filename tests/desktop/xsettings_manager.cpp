// A small XSETTINGS manager for the tests, on the X server of DISPLAY: it
// publishes the bytes of FILE as its _XSETTINGS_SETTINGS property, owns the
// screen's _XSETTINGS_S selection and says so to the root window (MANAGER),
// as a desktop's settings daemon does, however odd the bytes. Prints
// "ready" once it owns the selection; each line read on standard input then
// publishes FILE again (a PropertyNotify); it leaves at the end of input.
//
// --format 16|32 publishes the bytes in that format, --type NAME under
// another type; --then-type NAME publishes under NAME from the first line
// read on (another client rewriting the property). --owner WINDOW makes WINDOW (another client's) the
// selection's owner instead, as any X client can, publishing FILE, where
// one is given, on that window.
//
// Usage: xsettings_manager [--format N] [--type NAME] [--then-type NAME] [--owner WINDOW] [FILE]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const std::string& name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
    const xcb_atom_t a = r != nullptr ? r->atom : XCB_NONE;
    std::free(r);
    return a;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "xsettings_manager: %s\n", what);
    std::exit(1);
}

// The file's bytes as the property, in pieces a plain request takes.
void publish(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, int format,
             const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("cannot read the settings file");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t unit = std::size_t(format / 8);
    if (bytes.size() % unit != 0) fail("the bytes do not fill the format's units");
    constexpr std::size_t kPiece = std::size_t(64) * 1024;
    std::uint8_t mode = XCB_PROP_MODE_REPLACE;
    std::size_t at = 0;
    do {
        const std::size_t n = std::min(kPiece, bytes.size() - at);
        xcb_change_property(c, mode, w, property, type, std::uint8_t(format), std::uint32_t(n / unit),
                            bytes.data() + at);
        mode = XCB_PROP_MODE_APPEND;
        at += n;
    } while (at < bytes.size());
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace

int main(int argc, char** argv) {
    int format = 8;
    std::string typeName = "_XSETTINGS_SETTINGS";
    std::string laterTypeName;
    xcb_window_t owner = XCB_NONE;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--format" && i + 1 < argc) format = std::atoi(argv[++i]);
        else if (arg == "--type" && i + 1 < argc) typeName = argv[++i];
        else if (arg == "--then-type" && i + 1 < argc) laterTypeName = argv[++i];
        else if (arg == "--owner" && i + 1 < argc) owner = xcb_window_t(std::strtoul(argv[++i], nullptr, 0));
        else file = arg;
    }
    if (format != 8 && format != 16 && format != 32) fail("the format is 8, 16 or 32");
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c) != 0) fail("no X server");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&it);
    xcb_screen_t* screen = it.data;

    const xcb_atom_t selection = atom(c, "_XSETTINGS_S" + std::to_string(screenNumber));
    const xcb_atom_t settings = atom(c, "_XSETTINGS_SETTINGS");
    const xcb_atom_t type = atom(c, typeName);
    const xcb_atom_t laterType = laterTypeName.empty() ? type : atom(c, laterTypeName);
    const xcb_atom_t manager = atom(c, "MANAGER");
    if (owner == XCB_NONE) {
        owner = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, owner, screen->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        if (file.empty()) fail("no settings file");
    }
    if (!file.empty()) publish(c, owner, settings, type, format, file);
    xcb_set_selection_owner(c, owner, selection, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* got =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    if (got == nullptr || got->owner != owner) fail("the selection was not taken");
    std::free(got);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = screen->root;
    message.type = manager;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = selection;
    message.data.data32[2] = owner;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        if (!file.empty()) publish(c, owner, settings, laterType, format, file);
        std::cout << "published" << std::endl;
    }
    xcb_disconnect(c);
    return 0;
}
