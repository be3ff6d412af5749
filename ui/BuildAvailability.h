#pragma once

namespace scooter {

// Which complete scooters the library shows: those in stock or those no longer sold.
enum class BuildAvailability { INSTOCK = 0, ARCHIVED = 1 };

}  // namespace scooter
