// Reading rule sources into expression trees and building epsilon nets
// from them (one pair of states per operand, joined by epsilon moves).

#include "emuppdata/rule_compiler.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace {

struct aNode;
using aNodeRef = std::shared_ptr<const aNode>;

// One node of an expression tree. Parents and the table of names share nodes, so a node must not
// change once it has been handed on. A name used twice is one subtree here, but the builder makes
// separate states for each use.
struct aNode {
  enum Kind { Set, Sequence, Alternatives, Star, Plus, Optional, Cost, Replace, Delete, Lower };
  Kind kind = Set;
  std::vector<int32_t> labels;  // Set: the labels read, each written as itself
  std::vector<int32_t> output;  // Replace: written after the operand
  float cost = 0.0f;
  std::vector<aNodeRef> operands;
  int depth = 1;  // of the tree below, this node included
};

// Bounds that keep a hostile source from exhausting the stack or memory.
constexpr int maxDepth = 200;
// Operators and names can nest an expression deeper than its parentheses.
constexpr int maxBuildDepth = 2000;
// Counted for each machine. It is needed because names multiply: if each definition uses the one
// before it twice, eighteen steps turn one byte into 262144 arcs from a very short source.
constexpr size_t maxArcs = 250'000;

// Recursive descent over one source: statement, alternatives, sequence, postfix, atom, each
// calling the next. The name table and machine list are references owned by the caller, so
// definitions carry over from one source to the next, while position and line start anew.
class aParser {
 public:
  aParser(std::string_view text, std::string name, std::map<std::string, aNodeRef>& defined,
          std::vector<std::pair<std::string, aNodeRef>>& machines)
      : text(text), name(std::move(name)), defined(defined), machines(machines) {}

  void file() {
    for (skip(); at < text.size(); skip()) statement();
  }

 private:
  std::string_view text;
  std::string name;
  std::map<std::string, aNodeRef>& defined;
  std::vector<std::pair<std::string, aNodeRef>>& machines;
  size_t at = 0;
  int line = 1;
  int depth = 0;

  [[noreturn]] void fail(const std::string& what) const {
    throw aRuleSourceError(name + ":" + std::to_string(line) + ": " + what);
  }
  // Gives -1 at the end and otherwise 0 to 255. The unsigned cast keeps high bytes from looking
  // like the end and from being invalid arguments to the isalpha family.
  int peek() const { return at < text.size() ? static_cast<unsigned char>(text[at]) : -1; }
  // The way past a character that may be a newline: it counts lines for the error messages, and it
  // turns an unexpected end into an error.
  int take() {
    const int c = peek();
    if (c < 0) fail("unexpected end of the source");
    if (c == '\n') ++line;
    ++at;
    return c;
  }
  void skip() {
    while (at < text.size()) {
      const int c = peek();
      if (c == '#' && (at + 1 >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at + 1])))) {
        while (at < text.size() && peek() != '\n') ++at;
      } else if (std::isspace(c)) {
        // Goes through take() so that newlines are counted. The comment loop above stops before
        // its newline for the same reason and leaves it to this branch.
        take();
      } else {
        break;
      }
    }
  }
  void expect(char c) {
    skip();
    if (peek() != c) fail(std::string("'") + c + "' expected");
    take();
  }
  static bool nameStart(int c) { return c >= 0 && (std::isalpha(c) || c == '_'); }
  std::string word() {
    skip();
    if (!nameStart(peek())) fail("a name expected");
    std::string w;
    while (peek() >= 0 && (std::isalnum(peek()) || peek() == '_')) w += static_cast<char>(take());
    return w;
  }

  void statement() {
    const std::string keyword = word();
    if (keyword != "define" && keyword != "machine") fail("\"define\" or \"machine\" expected");
    const std::string target = word();
    expect('=');
    aNodeRef body = alternatives();
    expect(';');
    // Stored only after the body was read, so a pattern cannot refer to itself. Defining a name
    // again affects later statements alone; trees built earlier keep the old pattern.
    if (keyword == "define") defined[target] = body;
    else machines.emplace_back(target, body);
  }

  aNodeRef alternatives() {
    // Counts open parentheses, since each one leads back here through atom(), and the statement's
    // own body counts as the first level. It bounds the parser's recursion, while measured()
    // bounds the tree.
    if (++depth > maxDepth) fail("expression nested too deeply");
    auto node = std::make_shared<aNode>();
    node->kind = aNode::Alternatives;
    node->operands.push_back(sequence());
    for (skip(); peek() == '|'; skip()) {
      take();
      node->operands.push_back(sequence());
    }
    --depth;
    // A lone operand is passed on without a node around it, which keeps plain parentheses from
    // deepening the tree.
    return node->operands.size() == 1 ? node->operands[0] : measured(node);
  }

  // May end up with no operands, as on the left of ( | "a" ). Such a sequence reads and writes
  // nothing, and that is how an empty alternative is expressed.
  aNodeRef sequence() {
    auto node = std::make_shared<aNode>();
    node->kind = aNode::Sequence;
    for (skip(); peek() >= 0 && peek() != '|' && peek() != ')' && peek() != ';'; skip())
      node->operands.push_back(postfix());
    return node->operands.size() == 1 ? node->operands[0] : measured(node);
  }

  // The node's depth from its operands; a tree too deep to build (or to
  // free without exhausting the stack) is refused.
  aNodeRef measured(std::shared_ptr<aNode> node) {
    for (const aNodeRef& operand : node->operands) node->depth = std::max(node->depth, operand->depth + 1);
    if (node->depth > maxBuildDepth) fail("expression nested too deeply");
    return node;
  }

  aNodeRef wrap(aNode::Kind kind, aNodeRef operand) {
    auto node = std::make_shared<aNode>();
    node->kind = kind;
    node->operands.push_back(std::move(operand));
    return measured(node);
  }

  // Operators wrap what stands before them, from left to right, so their order matters: "a"*<2>
  // costs 2 once for the whole repetition, "a"<2>* costs 2 for each pass.
  aNodeRef postfix() {
    aNodeRef node = atom();
    for (skip();; skip()) {
      const int c = peek();
      if (c == '*') take(), node = wrap(aNode::Star, node);
      else if (c == '+') take(), node = wrap(aNode::Plus, node);
      else if (c == '?') take(), node = wrap(aNode::Optional, node);
      else if (c == '<') node = costOf(node);
      else if (c == ':') node = replacement(node);
      else return node;
    }
  }

  aNodeRef costOf(aNodeRef operand) {
    take();
    std::string number;
    while (peek() >= 0 && peek() != '>') number += static_cast<char>(take());
    take();
    char* end = nullptr;
    const float cost = std::strtof(number.c_str(), &end);
    // strtof accepts an empty text and words such as nan, so both are ruled out here. The range
    // test is written negated because a comparison with NaN is false, which makes it fail too.
    if (number.empty() || *end != '\0' || !(cost >= 0.0f && cost < 1e6f)) fail("a cost from 0 expected");
    auto node = wrap(aNode::Cost, std::move(operand));
    // Dropping const is allowed only because wrap() has just made this node and nothing else
    // refers to it yet.
    std::const_pointer_cast<aNode>(node)->cost = cost;
    return node;
  }

  aNodeRef replacement(aNodeRef operand) {
    take();
    skip();
    // An empty output text is accepted: the operand is then read and nothing is written, as with
    // del( ).
    auto node = wrap(aNode::Replace, std::move(operand));
    if (peek() == '"') {
      std::const_pointer_cast<aNode>(node)->output = quoted();
    } else if (peek() == '#') {
      take();
      std::const_pointer_cast<aNode>(node)->output.push_back(label());
    } else {
      fail("a quoted output or a label after ':' expected");
    }
    return node;
  }

  int32_t label() {
    // Digits are taken while the value is below 100000000, so the largest result is 999999999 and
    // int32_t cannot overflow. Digits beyond that stay in the source for the next read. 0 is
    // refused because it marks an arc that reads or writes nothing.
    int32_t value = 0;
    while (peek() >= 0 && std::isdigit(peek()) && value < 100000000) value = value * 10 + (take() - '0');
    if (value <= 0) fail("a label from 1 expected");
    return value;
  }

  // Called after the backslash has been taken. \x needs exactly two digits, so \x41 gives 4 * 16 +
  // 1 = 65; a character without a special meaning, such as a quote or a backslash, stands for
  // itself.
  int escaped() {
    const int c = take();
    switch (c) {
      case 'n': return '\n';
      case 't': return '\t';
      case 'r': return '\r';
      case 'x': {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
          const int h = take();
          if (!std::isxdigit(h)) fail("two hexadecimal digits expected after \\x");
          value = value * 16 + (std::isdigit(h) ? h - '0' : std::tolower(h) - 'a' + 10);
        }
        return value;
      }
      default: return c;
    }
  }

  std::vector<int32_t> quoted() {
    take();
    std::vector<int32_t> bytes;
    // The closing quote is looked for before escapes are resolved, so an escaped quote becomes
    // part of the text and does not end it.
    for (int c = take(); c != '"'; c = take()) {
      if (c == '\\') c = escaped();
      if (c == 0) fail("a text cannot hold the byte 0");
      bytes.push_back(c);
    }
    return bytes;
  }

  aNodeRef byteSet() {
    take();
    bool negated = false;
    if (peek() == '^') take(), negated = true;
    bool member[256] = {};
    int previous = -1;
    for (int c = take(); c != ']'; c = take()) {
      // A '-' forms a range only between two members. At the start, as in [-a], or right before
      // the ']', it is an ordinary byte.
      if (c == '-' && previous >= 0 && peek() != ']') {
        int last = take();
        if (last == '\\') last = escaped();
        if (last < previous) fail("a range runs backwards");
        for (int b = previous; b <= last; ++b) member[b] = true;
        // The end of a range cannot start another one: in [a-c-e] the second '-' is a plain
        // member, followed by e.
        previous = -1;
        continue;
      }
      if (c == '\\') c = escaped();
      member[c] = true;
      previous = c;
    }
    auto node = std::make_shared<aNode>();
    // Starts at 1 so that byte 0 stays out even of a negated set, because label 0 would read
    // nothing. The comparison picks members for a plain set and the others for a negated one.
    for (int b = 1; b < 256; ++b)
      if (member[b] != negated) node->labels.push_back(b);
    return node;
  }

  aNodeRef literal(bool anyCase) {
    auto node = std::make_shared<aNode>();
    node->kind = aNode::Sequence;
    for (int32_t b : quoted()) {
      auto one = std::make_shared<aNode>();
      one->labels.push_back(b);
      // Both cases are labels of one set, and a set writes what it reads, so the letter case of
      // the input is kept in the output.
      if (anyCase && std::isalpha(b)) one->labels.push_back(std::isupper(b) ? std::tolower(b) : std::toupper(b));
      node->operands.push_back(one);
    }
    return node;
  }

  aNodeRef atom() {
    skip();
    const int c = peek();
    if (c == '"') return literal(false);
    if (c == '[') return byteSet();
    if (c == '.') {
      take();
      auto node = std::make_shared<aNode>();
      for (int b = 1; b < 256; ++b) node->labels.push_back(b);
      return node;
    }
    if (c == '#') {
      take();
      auto node = std::make_shared<aNode>();
      node->labels.push_back(label());
      return node;
    }
    if (c == '(') {
      take();
      aNodeRef inner = alternatives();
      expect(')');
      return inner;
    }
    // Checked before names, and only with the quote directly after the i; otherwise i is read as
    // the name of a pattern.
    if (c == 'i' && at + 1 < text.size() && text[at + 1] == '"') {
      take();
      return literal(true);
    }
    if (!nameStart(c)) fail(std::string("unexpected '") + static_cast<char>(c) + "'");
    const std::string w = word();
    // These words are tested before the table of names, so a pattern defined as del or lower
    // cannot be reached.
    if (w == "del" || w == "lower") {
      expect('(');
      aNodeRef inner = alternatives();
      expect(')');
      return wrap(w == "del" ? aNode::Delete : aNode::Lower, inner);
    }
    const auto found = defined.find(w);
    if (found == defined.end()) fail("\"" + w + "\" is not defined");
    return found->second;
  }
};

// Passed by value down the tree, so a change made for one operand does not reach its neighbours.
struct aMode {
  bool silent = false;  // writes nothing
  bool lower = false;   // writes A to Z as a to z
};

// Turns a tree into states and arcs. Each build() returns the entry and exit state of its piece,
// and the enclosing node joins the pieces with arcs labelled 0 on both sides.
class aBuilder {
 public:
  explicit aBuilder(aRuleNet& net) : net(net) {}

  std::pair<int32_t, int32_t> build(const aNode& node, aMode mode) {
    if (++depth > maxBuildDepth) throw aRuleSourceError(net.name + ": the expression is nested too deeply");
    const auto built = buildNode(node, mode);
    --depth;
    return built;
  }

 private:
  aRuleNet& net;
  int depth = 0;

  // A node either takes its own entry state before it builds operands, or returns its operand's
  // entry. The first state made is therefore the start of the whole net, which
  // CompileRuleSources() relies on.
  std::pair<int32_t, int32_t> buildNode(const aNode& node, aMode mode) {
    switch (node.kind) {
      case aNode::Set: {
        const auto [s, e] = fresh();
        for (int32_t label : node.labels) {
          int32_t out = label;
          // Silence wins over lowering. When lowering, only the written label changes: B is read
          // as 66 and written as 66 - 65 + 97 = 98.
          if (mode.silent) out = 0;
          else if (mode.lower && label >= 'A' && label <= 'Z') out = label - 'A' + 'a';
          arc(s, e, label, out);
        }
        return {s, e};
      }
      case aNode::Sequence: {
        const auto [s, e] = fresh();
        int32_t last = s;
        for (const aNodeRef& operand : node.operands) {
          const auto [os, oe] = build(*operand, mode);
          arc(last, os, 0, 0);
          last = oe;
        }
        // Without operands last is still s, so this arc alone lets an empty sequence pass.
        arc(last, e, 0, 0);
        return {s, e};
      }
      case aNode::Alternatives: {
        const auto [s, e] = fresh();
        for (const aNodeRef& operand : node.operands) {
          const auto [os, oe] = build(*operand, mode);
          arc(s, os, 0, 0);
          arc(oe, e, 0, 0);
        }
        return {s, e};
      }
      case aNode::Star:
      case aNode::Plus:
      case aNode::Optional: {
        const auto [s, e] = fresh();
        const auto [os, oe] = build(*node.operands[0], mode);
        arc(s, os, 0, 0);
        arc(oe, e, 0, 0);
        // The arc from s to e skips the operand, the one from oe to os repeats it. Star gets both,
        // Plus only the repeat, Optional only the skip.
        if (node.kind != aNode::Plus) arc(s, e, 0, 0);
        if (node.kind != aNode::Optional) arc(oe, os, 0, 0);
        return {s, e};
      }
      case aNode::Cost: {
        const auto [s, e] = fresh();
        const auto [os, oe] = build(*node.operands[0], mode);
        // Charged on the way in, so it is paid once for each pass through the operand, whatever
        // path is taken inside.
        arc(s, os, 0, 0, node.cost);
        arc(oe, e, 0, 0);
        return {s, e};
      }
      case aNode::Replace: {
        aMode quiet = mode;
        quiet.silent = true;
        const auto [s, e] = build(*node.operands[0], quiet);
        int32_t last = e;
        // The output follows the operand as a chain of arcs that read nothing, one for each label.
        // Inside del( ) or another replacement the mode is already silent, and this output is
        // dropped as well.
        if (!mode.silent)
          for (int32_t label : node.output) {
            const int32_t next = state();
            arc(last, next, 0, label);
            last = next;
          }
        return {s, last};
      }
      case aNode::Delete: {
        aMode quiet = mode;
        quiet.silent = true;
        return build(*node.operands[0], quiet);
      }
      case aNode::Lower: {
        aMode lowered = mode;
        lowered.lower = true;
        return build(*node.operands[0], lowered);
      }
    }
    return fresh();
  }

  int32_t state() { return net.states++; }
  std::pair<int32_t, int32_t> fresh() {
    // The entry is numbered first, so a fresh pair is always n and n + 1.
    const int32_t s = state();
    return {s, state()};
  }
  void arc(int32_t from, int32_t to, int32_t in, int32_t out, float cost = 0.0f) {
    if (net.arcs.size() >= maxArcs) throw aRuleSourceError(net.name + ": the machine is too large");
    net.arcs.push_back({from, to, in, out, cost});
  }
};

}  // namespace

std::vector<aRuleNet> CompileRuleSources(const std::vector<std::pair<std::string, std::string>>& sources) {
  // Shared by all the parsers: a source can use patterns from the ones before it, and no machine
  // is built until every source has been read.
  std::map<std::string, aNodeRef> defined;
  std::vector<std::pair<std::string, aNodeRef>> machines;
  for (const auto& [name, text] : sources) aParser(text, name, defined, machines).file();
  std::vector<aRuleNet> nets;
  for (const auto& [name, body] : machines) {
    aRuleNet net;
    // Set before the builder runs, since its errors name the machine; the tree holds no line
    // numbers to report.
    net.name = name;
    aBuilder builder(net);
    const auto [start, end] = builder.build(*body, aMode{});
    // The builder's first state is the start of the outermost operand.
    if (start != 0) throw aRuleSourceError(name + ": internal error: the start is not state 0");
    net.final = end;
    nets.push_back(std::move(net));
  }
  return nets;
}
