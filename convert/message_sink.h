// Where the core's messages go. The window implements it with a modal
// message box; tests implement it with a recorder, so they never block.
#pragma once

#include <string>
#include <string_view>

#include "convert/messages.h"

namespace lht {

enum class MessageIcon { Error, Information };

struct Message {
    std::string text;
    std::string title;  // empty: the box shows the program's own name
    MessageIcon icon = MessageIcon::Error;
};

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the message and returns once the user has acknowledged it.
    virtual void show(const Message& message) = 0;
};

}  // namespace lht
