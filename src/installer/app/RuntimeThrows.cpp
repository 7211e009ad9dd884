// The C++ library's helpers that its containers and strings call to throw.
// The library's own ones build their exceptions around its old
// reference-counted strings, which bring that second string implementation
// and its locale support (about 55 KB) into a stub that every package
// carries. Nothing in the installer catches these errors by kind: they end
// as an unexpected error whose text is shown, so an exception that carries
// the library's message text is all they need to be.
#include <bits/functexcept.h>
#include <exception>
#include <new>

namespace {
class TRuntimeLibraryError final : public std::exception {
public:
    explicit TRuntimeLibraryError(const char* text) : Text(text) {}
    const char* what() const noexcept override { return Text; }

private:
    const char* Text;
};
}  // namespace

namespace std {
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_invalid_argument(const char* text) { throw TRuntimeLibraryError(text); }
void __throw_length_error(const char* text) { throw TRuntimeLibraryError(text); }
void __throw_logic_error(const char* text) { throw TRuntimeLibraryError(text); }
void __throw_out_of_range(const char* text) { throw TRuntimeLibraryError(text); }
// The format's arguments (an index and a size) are left out of the text.
void __throw_out_of_range_fmt(const char* format, ...) { throw TRuntimeLibraryError(format); }
}  // namespace std
