/*
 * Checks how skins store attachments by slot and name, how merged skins override each other, and
 * how a skeleton picks what a slot shows. Slots are passed as indices, which findSlot gives for a
 * name.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/skeleton.h"
#include "tests/skeleton/test_figures.h"

using namespace seven;

namespace {
// An attachment without shapes is enough here, since the tests compare pointers and not drawings.
std::shared_ptr<const Attachment> shapeNamed(const char* name) {
    auto a = std::make_shared<Attachment>();
    a->name = name;
    return a;
}
} // namespace

TEST(Skin, LaterMergedSkinWinsForSameSlotAndName) {
    Skin a("a"), b("b"), combined("combined");
    auto fromA = shapeNamed("fromA"), fromB = shapeNamed("fromB"), onlyA = shapeNamed("onlyA");
    a.setAttachment(0, "head", fromA);
    a.setAttachment(1, "head", onlyA); // same name, other slot: not a tie
    b.setAttachment(0, "head", fromB);

    // The order of merging decides: b comes last and takes slot 0. After clear the order is
    // reversed and a wins, so the result doesn't depend on the skins themselves. Clear keeps the
    // skin's own name.
    combined.addSkin(a);
    combined.addSkin(b);
    EXPECT_EQ(combined.attachment(0, "head"), fromB.get());
    EXPECT_EQ(combined.attachment(1, "head"), onlyA.get());

    combined.clear();
    combined.addSkin(b);
    combined.addSkin(a);
    EXPECT_EQ(combined.attachment(0, "head"), fromA.get());
    EXPECT_EQ(combined.name(), "combined");
}

TEST(Skin, ClearRemovesEveryAttachmentAndMergingItselfChangesNothing) {
    Skin s("s");
    s.setAttachment(2, "x", shapeNamed("x"));
    // Source and target are the same container here, so the merge must neither lose nor double its
    // entry.
    s.addSkin(s);
    EXPECT_EQ(s.size(), 1u);
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.attachment(2, "x"), nullptr);
}

TEST(Skin, LookedUpByNameInSkeletonData) {
    auto d = testfig::data();
    ASSERT_FALSE(d->empty());
    auto head = d->findSkin("hero/head");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->name(), "hero/head");
    EXPECT_NE(head->attachment(d->findSlot("head"), "head"), nullptr);
    EXPECT_EQ(d->findSkin("hero/Head"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(d->findSkin("nope"), nullptr);
    // The default skin is not counted in the skins list, yet it can be found by name.
    EXPECT_EQ(d->findSkin("default"), d->defaultSkin);
}

TEST(Skin, SkeletonFallsBackToDefaultSkinAndSetSkinByNameRejectsUnknown) {
    Skeleton sk(testfig::data());
    const int body = sk.data().findSlot("body"), head = sk.data().findSlot("head");
    EXPECT_NE(sk.attachmentFor(body), nullptr) << "default skin shows without a skin";
    // The default skin holds only a body, so the head slot stays empty until a skin fills it.
    EXPECT_EQ(sk.attachmentFor(head), nullptr);

    EXPECT_TRUE(sk.setSkin("hero/head_2"));
    const Attachment* head2 = sk.attachmentFor(head);
    ASSERT_NE(head2, nullptr);
    EXPECT_FALSE(sk.setSkin("equipment/unknown"));
    EXPECT_EQ(sk.attachmentFor(head), head2) << "an unknown name keeps the skin shown";
}
