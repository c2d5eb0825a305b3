#pragma once
// Cutting a signature block's character grid into line segments (runs of
// text separated by wide gaps) and grouping them into connected components.

#include <array>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

class aMessageList;

struct aLineSegment {
  int32_t start = 0, end = 0, row = 0;  // columns start..end of row, inclusive
  std::string text;
  std::array<float, 11> costs{};  // per symbol 0 to 10, from the parser
  int32_t symbol = -1;
};

// Segments ordered by row and, within a row, by column.
struct aConComponent {
  std::vector<aLineSegment> segments;
};

class aSigBlockSegmenter {
 public:
  static constexpr float joinThreshold = 1.9f;
  static constexpr float overlapRatio = 0.5f;
  static constexpr int32_t shortLength = 5;

  explicit aSigBlockSegmenter(aMessageList* messages) : messages(messages) {}

  // grid: height rows of width bytes. True with no components when the grid
  // holds no letter or digit; false after a reported failure.
  bool run(const char* grid, int32_t width, int32_t height, int32_t maximumSegments,
           std::vector<aConComponent>& components);

  static bool overlaps(int32_t a1, int32_t b1, int32_t a2, int32_t b2);
  // Row order, then column order; overlapping segments of one row warn.
  bool precedes(const aLineSegment& x, const aLineSegment& y);
  // Weight of one gap character between two runs of letters and digits.
  static float gapWeight(unsigned char c);

 private:
  struct aSpan {
    int32_t start, end, row;
  };
  using aNumberList = std::list<int32_t>;
  using aComponentList = std::list<aNumberList>;
  // A label grid with its segment table (entry 0 unused).
  struct aLabelledGrid {
    std::vector<int32_t> labels;
    std::vector<aSpan> spans;
    int32_t width = 0, height = 0;
  };
  struct aBounds {
    int32_t start, end, firstRow, lastRow;
  };

  bool scanRows(const char* grid, int32_t maximumSegments);
  bool findComponents(const aLabelledGrid& g, const aNumberList& numbers, bool overlapTest,
                      aComponentList& out);
  bool splitComponent(const aNumberList& component, aComponentList& parts);
  bool output(const char* grid, const aComponentList& list, std::vector<aConComponent>& out);
  void mergeSmallComponents(std::vector<aConComponent>& components);
  bool mergeComponents(std::vector<aConComponent>& components, std::vector<aBounds>& bounds,
                       size_t kept, size_t removed);

  aLabelledGrid segmentGrid;
  aMessageList* messages;
};
