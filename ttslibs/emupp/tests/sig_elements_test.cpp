/*
 * Follows a signature from its message lines to the spoken text. An element starts with the lines
 * as children, and stepping it runs the classifier over them. On success the lines are regrouped
 * into parts by symbol, otherwise they are put under a plain or non-text holder, or left alone.
 * Rendering writes each part's introduction, text and breaks to the stream, with the name ahead of
 * the rest. The kit's parameter texts have the form "{tag}", so the output can be searched for
 * them. The last case runs a whole message through the module instead, with rule files written for
 * it.
 */
#include <gtest/gtest.h>

#include "emupp/sig_elements.h"
#include "render_kit.h"
#include "sig_fixture.h"

namespace {

class SigElements : public aSigFolder {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the classifier is built from what it prepares.
    aSigFolder::SetUp();
    classifier = Classifier();
    owner = std::make_unique<anEMAILMessage>(kit.context(), kit.resources());
  }
  // Builds an element over the given lines, numbered from 0. The fallback is the region kind to
  // use when the lines turn out not to be a signature.
  std::unique_ptr<aSigElement> Element(const std::vector<std::string>& lines, int32_t fallback,
                                       const char* sender = nullptr) {
    auto e = std::make_unique<aSigElement>(static_cast<int32_t>(lines.size()), fallback,
                                           kit.context(), &language, classifier.get(), owner.get());
    e->setSender(sender);
    for (size_t i = 0; i < lines.size(); ++i)
      e->addChild(std::make_unique<aMessageLine>(kit.context(), lines[i].c_str(),
                                                 static_cast<int32_t>(i), owner.get()));
    return e;
  }
  // Steps the element as a message does until it is done.
  std::string Speak(aSigElement& e) {
    kit.out.str("");
    e.setStream(&kit.out);
    // The limit turns an element that never finishes into a failed check below instead of an
    // endless loop.
    for (int i = 0; i < 50 && !e.isDone(); ++i) {
      e.advance();
      e.process(0);
      e.render();
    }
    EXPECT_TRUE(e.isDone());
    return kit.out.str();
  }
  // Declared first so that it is destroyed last of the three: the message below is built on a
  // context that points into the kit.
  aRenderKit kit;
  std::unique_ptr<aSigBlockClassifier> classifier;
  std::unique_ptr<anEMAILMessage> owner;
};

TEST_F(SigElements, NameIsSpokenFirstThenTheRestInBlockOrder) {
  auto e = Element({"Tel 555 1234\n", "jdoe@example.com\n", "John Doe\n"}, ptextRegion,
                   "jdoe@example.com");
  // Attribute 10 holds the number of lines as text.
  EXPECT_STREQ(e->attributeTable().get(10), "3");
  const std::string spoken = Speak(*e);
  EXPECT_TRUE(e->isSignature());
  EXPECT_STREQ(e->attributeTable().get(aSigElement::resultAttribute), "yes");
  const size_t name = spoken.find("{signame}"), phone = spoken.find("{sigphone}"),
               mail = spoken.find("{sigemail}");
  // These checks must stop the test, because a missing tag gives the largest possible position:
  // without them a missing mail tag would still count as coming after the phone.
  ASSERT_NE(name, std::string::npos) << spoken;
  ASSERT_NE(phone, std::string::npos) << spoken;
  ASSERT_NE(mail, std::string::npos) << spoken;
  EXPECT_LT(name, phone);
  EXPECT_LT(phone, mail);
  EXPECT_EQ(spoken.find("{signame}", name + 1), std::string::npos);  // once only
  ASSERT_EQ(e->childList().size(), 3u);
  // Speaking order doesn't change the tree: the phone part is still the first child, as in the
  // block. Casting to a reference throws if the child has another type, so no null check is
  // needed.
  const auto& part = dynamic_cast<const aSigPartElement&>(*e->childList()[0]);
  EXPECT_EQ(part.name(), "phone");
  EXPECT_STREQ(part.childList()[0]->label(), "SIG_PHONE");
}

TEST_F(SigElements, FallBackToPlainTextOrGraphic) {
  for (int32_t kind : {ptextRegion, graphicRegion}) {
    auto e = Element({"John Doe\n", "somewhere\n"}, kind);
    Speak(*e);
    EXPECT_FALSE(e->isSignature());
    EXPECT_STREQ(e->attributeTable().get(aSigElement::resultAttribute), "no");
    // The two lines move together under one holder, so the element has a single child and the
    // holder has both lines.
    ASSERT_EQ(e->childList().size(), 1u);
    const auto& holder = dynamic_cast<const aTextElement&>(*e->childList()[0]);
    EXPECT_EQ(holder.name(), kind == ptextRegion ? "plain" : "nontext");
    EXPECT_EQ(holder.childList().size(), 2u);
  }
  // Any other kind keeps the lines as they are.
  auto e = Element({"John Doe\n"}, tableRegion);
  Speak(*e);
  EXPECT_EQ(e->childList().size(), 1u);
  // A null name shows that the child is the line itself and not an element wrapped around it.
  EXPECT_EQ(aTextElement::NameOf(*e->childList()[0]), nullptr);
}

TEST_F(SigElements, UnknownSymbolsAreDroppedWithAWarning) {
  auto e = Element({}, ptextRegion);
  // Symbols -1, 10 and 0 have no part kind and are dropped, which leaves symbol 6 as the one
  // child. The call still returns true, so the warnings are the sign of the loss.
  std::vector<aFunctionBlockEntry> block = {{-1, {"x"}}, {10, {"y"}}, {0, {"z"}},
                                            {6, {"12 Main St", "Springfield", "USA"}}};
  ASSERT_TRUE(e->addParts(block));
  ASSERT_EQ(e->childList().size(), 1u);
  std::vector<std::string> inserts;
  kit.messages.forEachMessage(false, [&](const aMessage& m, const std::string&) {
    if (m.messageNumber() == 35902) inserts.push_back(m.insertImage(1));
    return true;
  });
  // The symbol is printed as an unsigned 32-bit number, so -1 appears as 4294967295.
  EXPECT_EQ(inserts, (std::vector<std::string>{"4294967295", "10", "0"}));
  const auto& postal = dynamic_cast<const aSigPartElement&>(*e->childList()[0]);
  EXPECT_STREQ(postal.attributeTable().get(10), "3");
  // The entry's text came without a line break, and adding the part supplies one.
  EXPECT_STREQ(postal.childList()[2]->rawForm(), "USA\n");
}

TEST_F(SigElements, PartsSayTheirIntroductionsAndBreaks) {
  auto render = [&](int32_t symbol, std::vector<std::string> lines) {
    // The kind is dereferenced unchecked, so this helper may be called only with symbols that have
    // one.
    aSigPartElement part(*SigPartKind(symbol), static_cast<int32_t>(lines.size()), kit.context(),
                         &language);
    for (size_t i = 0; i < lines.size(); ++i)
      part.addChild(std::make_unique<aMessageLine>(kit.context(), lines[i].c_str(),
                                                   static_cast<int32_t>(i), owner.get()));
    kit.out.str("");
    part.setStream(&kit.out);
    part.render();
    return kit.out.str();
  };
  auto count = [](const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  const std::string postal = render(6, {"a\n", "b\n", "c\n"});
  EXPECT_EQ(postal.find("{sigpostal} "), 0u) << postal;
  // A postal address has a break for each of its three lines, whereas the fax part below has one
  // for its two lines.
  EXPECT_EQ(count(postal, "{break} "), 3u);
  const std::string title = render(7, {"Engineer\n"});
  // A title is spoken without an introduction, but still ends with a break.
  EXPECT_EQ(title.find("{sig"), std::string::npos);
  EXPECT_EQ(count(title, "{break} "), 1u);
  // This kind writes nothing at all, not even a break, whatever its lines say.
  EXPECT_EQ(render(9, {"anything\n"}), "");
  const std::string fax = render(4, {"555\n", "556\n"});
  EXPECT_EQ(fax.find("{sigfax} "), 0u);
  EXPECT_EQ(count(fax, "{break} "), 1u);
}

}  // namespace

namespace {

// A whole message through the module: its closing block is read as a
// signature, name first.
class SigThroughTheModule : public anEmuppFolder {};

TEST_F(SigThroughTheModule, ClosingBlockIsSpokenNameFirst) {
  sigtoys::WriteSignatureRules(folder / "rules");
  // Block grammars that keep every block label.
  sigtoys::aToy grammar;
  // One final state loops on each block label, so any sequence of these labels is accepted.
  for (int32_t label = graphicRegion; label <= itemStartRegion; ++label) grammar.arc(0, label, label, 0);
  grammar.finals = {0};
  for (const char* rule : {"NGRAMMAR", "NGRAMMARRUL"})
    grammar.write(folder / "rules" / RuleFileName(AmericanEnglish, rule));
  WriteFile(folder / "params.txt",
            "break BRK\nsigname NAME-IS\nsigemail MAIL-IS\nspeaker one\ngender female\n");
  // The rule and parameter files above must be in place before this call, since the block is set
  // up from them.
  auto block = Block({"-cache"});
  ASSERT_NE(block, nullptr);
  std::string output, all;
  uint16_t reference = 1;
  bool done = false;
  ASSERT_TRUE(block->vavParse("Hello there, here is the news of the week for all.\n\n"
                              "jdoe@example.com\nJohn Doe\n",
                              output, reference, done));
  all += output;
  // The first call takes in the text, and the calls with empty text then bring out what is still
  // pending. The count of 200 keeps a message that never finishes from hanging the test.
  for (int i = 0; i < 200 && block->pendingMessages() > 0; ++i) {
    output.clear();
    block->vavParse("", output, reference, done);
    all += output;
  }
  // The name stands last in the block and is spoken first.
  const size_t name = all.find("NAME-IS John Doe"), mail = all.find("MAIL-IS jdoe@example.com");
  ASSERT_NE(name, std::string::npos) << all << AllText(messages);
  ASSERT_NE(mail, std::string::npos) << all;
  // In the text the address comes before the name, so this order can't arise from reading the
  // lines as they stand.
  EXPECT_LT(name, mail) << all;
}

}  // namespace
