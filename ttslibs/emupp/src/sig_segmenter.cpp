// Signature segmentation: row scan into line segments, connected components
// by vertical overlap, column bands split at interior gap columns, widening
// over punctuation and merging of small components into their neighbours.

#include "emupp/sig_segmenter.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>

#include "emupp/equivalence.h"
#include "emupp/sig_post.h"

namespace {

// Plain ASCII ranges, independent of the locale; bytes from 128 up count as gap characters.
bool IsAlphanumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsSeparator(unsigned char c) { return c == ' ' || c == '|' || c == '*'; }

const char* const noMemoryAnyMore = "emupp: Cannot allocate memory any more! ";
const char* const noMemoryAnymore = "emupp: Cannot allocate memory anymore! ";

}  // namespace

// scanRows() adds these weights over a gap and ends the segment once the sum reaches
// joinThreshold. Positive values push towards a cut and negative ones towards joining: ", " sums
// to 0, ": " to -9 and " | " to 6.
float aSigBlockSegmenter::gapWeight(unsigned char c) {
  switch (c) {
    case ' ': return 1.0f;
    case '&':
    case ',':
    case '-': return -1.0f;
    case ':': return -10.0f;
    case '|': return 4.0f;
    default: return 0.3f;
  }
}

// Column ranges are inclusive. Containment or a short range is enough; otherwise the shared
// columns are measured against the shorter range. For 0 to 9 and 6 to 20 that is 4 shared columns
// of 10, so 0.4 is compared with overlapRatio.
bool aSigBlockSegmenter::overlaps(int32_t a1, int32_t b1, int32_t a2, int32_t b2) {
  if ((a1 <= a2 && b1 >= b2) || (a1 >= a2 && b1 <= b2)) return true;
  if (b1 - a1 < shortLength || b2 - a2 < shortLength) return true;
  const int32_t shared = std::min(b1, b2) - std::max(a1, a2) + 1;
  if (shared <= 0) return false;
  return static_cast<float>(shared) / static_cast<float>(std::min(b1 - a1 + 1, b2 - a2 + 1)) >=
         overlapRatio;
}

// Orders by row and then by column. Segments that overlap within a row have no clear order; the
// first argument then goes first, with a warning.
bool aSigBlockSegmenter::precedes(const aLineSegment& x, const aLineSegment& y) {
  if (x.row != y.row) return x.row < y.row;
  if (x.end < y.start) return true;
  if (x.start > y.end) return false;
  PostSigMessage(messages, 36316, warningSeverity, "emupp: Warning: interleaving line segments ");
  return true;
}

// Cuts the rows into segments that begin and end on an alphanumeric byte, and numbers them in
// reading order. Later steps rely on that order, as a higher number is never on an earlier row.
bool aSigBlockSegmenter::scanRows(const char* grid, int32_t maximumSegments) {
  const int32_t width = segmentGrid.width;
  for (int32_t row = 0; row < segmentGrid.height; ++row) {
    const auto* line = reinterpret_cast<const unsigned char*>(grid) + static_cast<size_t>(row) * width;
    int32_t c = 0;
    while (true) {
      while (c < width && !IsAlphanumeric(line[c])) ++c;
      if (c >= width) break;
      const int32_t start = c;
      int32_t candidateEnd;
      while (true) {
        while (c < width && IsAlphanumeric(line[c])) ++c;
        candidateEnd = c - 1;
        const int32_t gapStart = c;
        while (c < width && !IsAlphanumeric(line[c])) ++c;
        // A gap that runs to the row's end always ends the segment.
        if (c == gapStart || c >= width) break;
        // A gap below the threshold is swallowed: the loop goes on, and candidateEnd moves to the
        // end of the next alphanumeric run.
        float weight = 0.0f;
        for (int32_t k = gapStart; k < c; ++k) weight += gapWeight(line[k]);
        if (weight >= joinThreshold) break;
      }
      const auto number = static_cast<int32_t>(segmentGrid.spans.size());
      // The count includes the placeholder at index 0, so a maximum of 100 admits 99 segments.
      if (number >= maximumSegments) {
        PostSigMessage(messages, 36321, warningSeverity,
                       "emupp: Warning: nodesize (%1) exceeded. Can not process",
                       std::to_string(maximumSegments));
        return false;
      }
      segmentGrid.spans.push_back({start, candidateEnd, row});
      // Labels the swallowed gaps as well, so a segment is one unbroken stretch in the label grid.
      std::fill_n(segmentGrid.labels.begin() + static_cast<std::ptrdiff_t>(row) * width + start,
                  candidateEnd - start + 1, number);
    }
  }
  return true;
}

// Groups the listed segments that touch from row to row and appends the groups to out. With
// overlapTest a pair must also pass overlaps(); without it one shared column is enough.
bool aSigBlockSegmenter::findComponents(const aLabelledGrid& g, const aNumberList& numbers,
                                        bool overlapTest, aComponentList& out) {
  if (numbers.empty()) return true;
  const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
  const int32_t smallest = *low, largest = *high;
  std::vector<int32_t> positionOf, numberAt;
  try {
    // The equivalence works on positions from 1 to n, so sparse numbers are mapped both ways.
    // Numbers 4, 7 and 9 get positions 1, 2 and 3, stored at offsets 0, 3 and 5; a 0 marks a
    // number that is not in the list.
    positionOf.assign(static_cast<size_t>(largest - smallest) + 1, 0);
    numberAt.assign(numbers.size() + 1, 0);
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36306, errorSeverity, noMemoryAnyMore);
    return false;
  }
  int32_t position = 0;
  for (int32_t n : numbers) {
    positionOf[n - smallest] = ++position;
    numberAt[position] = n;
  }
  anEquivalence equivalence(messages);
  if (!equivalence.init(position)) {
    PostSigMessage(messages, 36308, errorSeverity,
                   "emupp: signature block: anEquivalence class failed to initialize! ");
    return false;
  }
  for (int32_t s : numbers) {
    const aSpan& upper = g.spans[s];
    // Looking only at the row below is enough, since a pair of touching segments is met from its
    // upper one. The last row has nothing beneath it.
    if (upper.row + 1 >= g.height) continue;
    const int32_t* below = g.labels.data() + static_cast<size_t>(upper.row + 1) * g.width;
    for (int32_t col = upper.start; col <= upper.end;) {
      const int32_t t = below[col];
      if (t == 0) {
        ++col;
        continue;
      }
      const aSpan& lower = g.spans[t];
      // Segments of other lists are not this search's business.
      const bool member = t >= smallest && t <= largest && positionOf[t - smallest] != 0;
      if (member && (!overlapTest || overlaps(upper.start, upper.end, lower.start, lower.end)))
        equivalence.merge(positionOf[s - smallest], positionOf[t - smallest]);
      // The column after a segment never carries a label.
      col = lower.end + 2;
    }
  }
  aComponentList classes;
  if (!equivalence.getClasses(classes)) return false;
  for (aNumberList& members : classes) {
    // Turns positions back into segment numbers in place before the group is handed over.
    for (int32_t& m : members) m = numberAt[m];
    out.push_back(std::move(members));
  }
  return true;
}

// Looks for one connected stretch of background inside the component and cuts the rows into those
// above it, beside it and below it. The component must be in row order, because front() and back()
// supply its first and last row. False covers both no cut and a failure, and leaves parts empty.
bool aSigBlockSegmenter::splitComponent(const aNumberList& component, aComponentList& parts) {
  int32_t left = std::numeric_limits<int32_t>::max(), right = -1;
  for (int32_t s : component) {
    left = std::min(left, segmentGrid.spans[s].start);
    right = std::max(right, segmentGrid.spans[s].end);
  }
  const int32_t top = segmentGrid.spans[component.front()].row;
  // Holds the background between the segments as spans of its own, in columns and rows counted
  // from the component's top left corner, so that findComponents() can be used on it too.
  aLabelledGrid gaps;
  gaps.width = right - left + 1;
  gaps.height = segmentGrid.spans[component.back()].row - top + 1;
  try {
    gaps.labels.assign(static_cast<size_t>(gaps.width) * gaps.height, 0);
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36309, errorSeverity, noMemoryAnyMore);
    return false;
  }
  try {
    // A row of k segments has at most k + 1 gaps, which is no more than 2k; the extra one is the
    // placeholder.
    gaps.spans.reserve(2 * component.size() + 1);
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36310, errorSeverity, noMemoryAnyMore);
    return false;
  }
  gaps.spans.push_back({0, 0, 0});
  const int32_t lastColumn = gaps.width - 1;
  auto addGap = [&](int32_t row, int32_t start, int32_t end) {
    const auto number = static_cast<int32_t>(gaps.spans.size());
    gaps.spans.push_back({start, end, row});
    std::fill_n(gaps.labels.begin() + static_cast<std::ptrdiff_t>(row) * gaps.width + start,
                end - start + 1, number);
  };
  // Starting with previousEnd at the last column keeps the first segment from closing a row that
  // does not exist.
  int32_t previousRow = -1, previousEnd = lastColumn;
  for (int32_t s : component) {
    const aSpan& span = segmentGrid.spans[s];
    const int32_t row = span.row - top, start = span.start - left, end = span.end - left;
    if (row != previousRow) {
      // A new row first closes the one before it with a gap up to the right edge, then opens with
      // a gap from the left edge if the segment is indented.
      if (previousEnd < lastColumn) addGap(previousRow, previousEnd + 1, lastColumn);
      if (start > 0) addGap(row, 0, start - 1);
    } else if (start > previousEnd + 1) {
      addGap(row, previousEnd + 1, start - 1);
    }
    previousRow = row;
    previousEnd = end;
  }
  // The last row has no successor to close it, so its trailing gap is added here.
  if (previousEnd < lastColumn) addGap(previousRow, previousEnd + 1, lastColumn);

  aNumberList all;
  for (int32_t g = 1; g < static_cast<int32_t>(gaps.spans.size()); ++g) all.push_back(g);
  aComponentList gapComponents;
  if (!findComponents(gaps, all, false, gapComponents)) return false;
  const aNumberList* separator = nullptr;
  int32_t separators = 0;
  for (const aNumberList& c : gapComponents) {
    // Counts the gaps that touch neither edge, which means they have text on both sides.
    int32_t interior = 0;
    for (int32_t g : c)
      if (gaps.spans[g].start != 0 && gaps.spans[g].end != lastColumn) ++interior;
    // Three interior gaps qualify, while two must lie at least two rows apart: rows 3 and 5 pass,
    // rows 3 and 4 do not.
    if (interior >= 3 ||
        (interior == 2 && gaps.spans[c.back()].row - gaps.spans[c.front()].row >= 2)) {
      separator = &c;
      ++separators;
    }
  }
  if (separators == 0) return false;
  if (separators > 1) {
    PostSigMessage(messages, 36311, warningSeverity,
                   "emupp: Warning: there is more than one background connected component "
                   "separator. I do not know what to do ");
    return false;
  }
  // The gap rows are relative to the component, so top is added to compare them with rows of the
  // segment grid.
  const int32_t r1 = gaps.spans[separator->front()].row + top;
  const int32_t r2 = gaps.spans[separator->back()].row + top;
  try {
    aNumberList above, band, below;
    for (int32_t s : component) {
      const int32_t row = segmentGrid.spans[s].row;
      (row < r1 ? above : row > r2 ? below : band).push_back(s);
    }
    // A separator that starts on the first row or ends on the last leaves that side empty, and
    // empty parts are not passed on.
    for (aNumberList* part : {&above, &band, &below})
      if (!part->empty()) parts.push_back(std::move(*part));
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36312, errorSeverity, noMemoryAnymore);
    parts.clear();
    return false;
  }
  return true;
}

// Turns segment numbers into line segments with text, widening them over adjoining punctuation. If
// it returns false, out may hold some of the components; run() clears them.
bool aSigBlockSegmenter::output(const char* grid, const aComponentList& list,
                                std::vector<aConComponent>& out) {
  const int32_t width = segmentGrid.width;
  try {
    out.reserve(list.size());
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36322, errorSeverity, noMemoryAnymore);
    return false;
  }
  for (const aNumberList& numbers : list) {
    aConComponent component;
    try {
      component.segments.reserve(numbers.size());
    } catch (const std::bad_alloc&) {
      PostSigMessage(messages, 36323, errorSeverity, noMemoryAnymore);
      return false;
    }
    for (int32_t n : numbers) {
      const aSpan& span = segmentGrid.spans[n];
      const auto* line = reinterpret_cast<const unsigned char*>(grid) + static_cast<size_t>(span.row) * width;
      aLineSegment segment;
      segment.row = span.row;
      segment.start = span.start;
      // To the left, punctuation is taken only when a separator stands before it: in " (Bob)" the
      // start moves from 2 to 1. If a letter or digit stops the scan, the start stays, and the
      // left neighbour's widening takes the punctuation.
      int32_t c = span.start - 1;
      while (c >= 0 && !IsSeparator(line[c]) && !IsAlphanumeric(line[c])) --c;
      if (c >= 0 && IsSeparator(line[c])) segment.start = c + 1;
      // To the right, the segment grows up to the next separator, letter or digit, or to the row's
      // end.
      c = span.end + 1;
      while (c < width && !IsSeparator(line[c]) && !IsAlphanumeric(line[c])) ++c;
      segment.end = c - 1;
      try {
        segment.text.assign(reinterpret_cast<const char*>(line) + segment.start,
                            static_cast<size_t>(segment.end - segment.start + 1));
      } catch (const std::bad_alloc&) {
        PostSigMessage(messages, 36324, warningSeverity, noMemoryAnymore);
        return false;
      }
      component.segments.push_back(std::move(segment));
    }
    out.push_back(std::move(component));
  }
  return true;
}

// Merges two ordered segment lists into one ordered list under kept and erases removed. The caller
// passes kept < removed, so the erasure does not shift the kept entry.
bool aSigBlockSegmenter::mergeComponents(std::vector<aConComponent>& components,
                                         std::vector<aBounds>& bounds, size_t kept,
                                         size_t removed) {
  std::vector<aLineSegment> merged;
  try {
    // Reserved before any segment is moved, so a failure here leaves both components intact.
    merged.reserve(components[kept].segments.size() + components[removed].segments.size());
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36317, errorSeverity, noMemoryAnymore);
    return false;
  }
  std::vector<aLineSegment>& a = components[kept].segments;
  std::vector<aLineSegment>& b = components[removed].segments;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size())
    merged.push_back(std::move(precedes(a[i], b[j]) ? a[i++] : b[j++]));
  while (i < a.size()) merged.push_back(std::move(a[i++]));
  while (j < b.size()) merged.push_back(std::move(b[j++]));
  a = std::move(merged);
  aBounds& k = bounds[kept];
  const aBounds& r = bounds[removed];
  // Bounds become the union of both, and the entry is erased at the same index as its component;
  // the two vectors must stay parallel.
  k = {std::min(k.start, r.start), std::max(k.end, r.end), std::min(k.firstRow, r.firstRow),
       std::max(k.lastRow, r.lastRow)};
  components.erase(components.begin() + static_cast<std::ptrdiff_t>(removed));
  bounds.erase(bounds.begin() + static_cast<std::ptrdiff_t>(removed));
  return true;
}

// Walks through the components and joins the narrow or one-row ones to the nearest component that
// covers their rows. Failed allocations leave components unmerged, and no error is returned to
// run().
void aSigBlockSegmenter::mergeSmallComponents(std::vector<aConComponent>& components) {
  std::vector<aBounds> bounds;
  try {
    bounds.reserve(components.size());
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36318, errorSeverity, noMemoryAnymore);
    return;
  }
  for (const aConComponent& c : components) {
    // The rows come from the first and last segment, so a component must be non-empty and in row
    // order.
    aBounds b{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(),
              c.segments.front().row, c.segments.back().row};
    for (const aLineSegment& s : c.segments) {
      b.start = std::min(b.start, s.start);
      b.end = std::max(b.end, s.end);
    }
    bounds.push_back(b);
  }
  for (size_t i = 0; i < components.size();) {
    const aBounds& me = bounds[i];
    const bool oneRow = me.firstRow == me.lastRow;
    // Small means at most six columns wide, or a single row: columns 5 to 10 give a difference of
    // 5 and qualify.
    if (!(me.end - me.start < 6 || oneRow)) {
      ++i;
      continue;
    }
    size_t candidate = components.size();
    int32_t best = std::numeric_limits<int32_t>::max();
    for (size_t j = 0; j < components.size(); ++j) {
      const aBounds& other = bounds[j];
      // A candidate must span all rows of this component.
      if (j == i || other.firstRow > me.firstRow || other.lastRow < me.lastRow) continue;
      // Counts columns between the two: a start of 20 after an end of 14 gives 6, and overlapping
      // ranges give 0. On a tie the earlier component wins, as only a smaller distance replaces
      // it.
      const int32_t distance = other.end < me.start   ? me.start - other.end
                               : me.end < other.start ? other.start - me.end
                                                      : 0;
      if (distance < best) {
        best = distance;
        candidate = j;
      }
    }
    bool merge = candidate < components.size();
    // A one-row component is held to more: the neighbour must end on this very row, and its last
    // segment must lie wholly to the left, so that the text continues the neighbour's last line.
    if (merge && oneRow) {
      const aBounds& other = bounds[candidate];
      const aLineSegment& myFirst = components[i].segments.front();
      const aConComponent& c = components[candidate];
      merge = other.lastRow == me.firstRow && c.segments.back().end < myFirst.start &&
              (other.firstRow < me.firstRow || c.segments.front().start <= myFirst.end);
    }
    if (!merge) {
      ++i;
      continue;
    }
    // The lower index survives. When this component is the one removed, the next one moves into
    // slot i, so the walk continues without advancing.
    const size_t kept = std::min(i, candidate), removed = std::max(i, candidate);
    // After a failed merge the walk moves on rather than retry the pair.
    if (mergeComponents(components, bounds, kept, removed) && removed == i) continue;
    ++i;
  }
}

// Scans the rows, groups the segments, splits groups at a background separator, builds the text
// and last merges small components. An empty grid is a success with no components.
bool aSigBlockSegmenter::run(const char* grid, int32_t width, int32_t height,
                             int32_t maximumSegments, std::vector<aConComponent>& components) {
  components.clear();
  segmentGrid = aLabelledGrid{};
  if (width <= 0 || height <= 0) return true;
  try {
    segmentGrid.labels.assign(static_cast<size_t>(width) * height, 0);
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36319, errorSeverity, noMemoryAnymore);
    return false;
  }
  try {
    segmentGrid.spans.reserve(static_cast<size_t>(std::max(maximumSegments, 1)));
  } catch (const std::bad_alloc&) {
    PostSigMessage(messages, 36320, errorSeverity, noMemoryAnymore);
    segmentGrid = aLabelledGrid{};
    return false;
  }
  segmentGrid.width = width;
  segmentGrid.height = height;
  // Takes number 0, which the label grid uses for columns without a segment.
  segmentGrid.spans.push_back({0, 0, 0});
  bool ok = scanRows(grid, maximumSegments);
  if (ok && segmentGrid.spans.size() > 1) {
    aNumberList all;
    for (int32_t n = 1; n < static_cast<int32_t>(segmentGrid.spans.size()); ++n) all.push_back(n);
    aComponentList list;
    findComponents(segmentGrid, all, true, list);
    for (auto it = list.begin(); it != list.end();) {
      aComponentList parts;
      // False keeps the component as it is. Otherwise its parts are searched again, since cutting
      // out rows can break the links between segments.
      if (!splitComponent(*it, parts)) {
        ++it;
        continue;
      }
      for (const aNumberList& part : parts) {
        aComponentList found;
        findComponents(segmentGrid, part, true, found);
        // The new components go in before the current entry, so the loop does not visit them and
        // they are not split a second time.
        list.splice(it, found);
      }
      it = list.erase(it);
    }
    ok = output(grid, list, components);
    if (ok) mergeSmallComponents(components);
    else components.clear();
  }
  // Releases the working grid, whose numbers mean nothing once the text has been copied out.
  segmentGrid = aLabelledGrid{};
  return ok;
}
