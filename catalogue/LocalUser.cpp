/*
 * Builds the user record, refusing absent texts but accepting empty ones.
 */
#include "catalogue/LocalUser.h"

#include <stdexcept>

namespace scooter {

namespace {
// Moves the text out of the constructor's own by-value parameter, so the caller's argument is
// unaffected.
std::string Required(std::optional<std::string>& value, const char* name) {
  if (!value) throw std::invalid_argument(name);
  return std::move(*value);
}
}  // namespace

// Members are initialised in their declaration order in the class, so reordering the fields there
// would change which missing text is reported first.
LocalUser::LocalUser(int id, std::optional<std::string> token,
                     std::optional<std::string> first_name, std::optional<std::string> last_name,
                     std::optional<std::string> email)
    : id(id),
      token(Required(token, "token")),
      first_name(Required(first_name, "first_name")),
      last_name(Required(last_name, "last_name")),
      email(Required(email, "email")) {}

}  // namespace scooter
