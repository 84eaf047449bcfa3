// The one form in which the core reports a failure: a value or an error with
// a message a person can read, and a code where callers must tell cases apart.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace cartfolio {

enum class ErrorCode {
  Failed,        // anything a caller need not tell apart
  NotFound,      // a file or folder that is not there
  Unreadable,    // a file that cannot be opened or read
  Undecodable,   // a file whose content is not a picture we read
  Unsupported,   // a picture format (or a kind of one) that is recognised but not read
  TooLarge,      // a size or count past a limit
  InvalidInput,  // a value or text outside what is accepted
  Cancelled,     // the caller asked to stop
};

struct Error {
  ErrorCode code = ErrorCode::Failed;
  std::string message;
  // The file the failure is about, where one is: a window names it in its
  // own words beside the message.
  std::string file = {};
};

inline Error MakeError(std::string message, ErrorCode code = ErrorCode::Failed) {
  return Error{code, std::move(message)};
}

// `error` about `file`.
inline Error AboutFile(Error error, std::string file) {
  error.file = std::move(file);
  return error;
}

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<1>(state_); }
  const std::string& message() const { return error().message; }
  ErrorCode code() const { return error().code; }

 private:
  std::variant<T, Error> state_;
};

// Success without a value.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)), failed_(true) {}  // NOLINT

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return error_; }
  const std::string& message() const { return error_.message; }
  ErrorCode code() const { return error_.code; }

 private:
  Error error_;
  bool failed_ = false;
};

using Status = Result<void>;

}  // namespace cartfolio
