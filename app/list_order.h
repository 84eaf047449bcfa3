// The orders the picture list can be sorted in, as the rows' ids in their
// new order.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lists/picture_list.h"

namespace cartfolio::app {

// By file name, as a file manager sorts them in the user's language:
// numbers by their value ("2" before "10"), letters whatever their case;
// then by the whole path, then as they were.
std::vector<RowId> OrderByName(const PictureList& list);

// By the date each picture was taken (`dates` by row id, in DateTaken's
// form), the oldest first; rows with no date after all the others; pictures
// taken at the same time by name.
std::vector<RowId> OrderByDate(const PictureList& list,
                               const std::unordered_map<RowId, std::optional<std::string>>& dates);

}  // namespace cartfolio::app
