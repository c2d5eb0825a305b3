// An index file holding the named units ("a-n-*"), each at offset
// 100 * (its place in the list + 1), length 10, one level; the nodes between
// hold no unit. Written in a fresh folder; returns its path.
#pragma once

#include <string>
#include <vector>

std::string SaveUnitIndexFile(const std::vector<std::string>& Units, const std::string& FileName);
