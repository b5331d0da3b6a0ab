#pragma once
#include <stdexcept>
#include <string>

namespace sf {

/// A content file that cannot be loaded; the text names the file and the field. Thrown and
/// caught inside the loaders only: callers get a logged error and a null result.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sf
