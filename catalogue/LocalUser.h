#pragma once

#include <optional>
#include <string>

namespace scooter {

// The signed-in user as the server's login answer describes them. Read-only once made.
class LocalUser {
 public:
  // Every text must be present; an absent one throws std::invalid_argument naming it
  // ("token", "first_name", "last_name" or "email"), tested in that order.
  LocalUser(int id, std::optional<std::string> token, std::optional<std::string> first_name,
            std::optional<std::string> last_name, std::optional<std::string> email);

  int Id() const { return id; }
  const std::string& Token() const { return token; }
  const std::string& First_name() const { return first_name; }
  const std::string& Last_name() const { return last_name; }
  const std::string& Email() const { return email; }

 private:
  int id;
  std::string token;
  std::string first_name;
  std::string last_name;
  std::string email;
};

}  // namespace scooter
