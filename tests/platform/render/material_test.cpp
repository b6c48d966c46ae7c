/*
 * Exercises materials on renderers, on their own and through JSON content. A renderer's material()
 * and sharedMaterial() look at the same slot: material() replaces a shared entry with a private
 * copy, and both calls then return that copy until SetSharedMaterial puts a shared one back. The
 * content test relies on that order too, since a slot is written out differently before and after
 * material() is called on it.
 */
#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/world.h"

using namespace hc;

TEST(Material, InstanceAndSharedCopies) {
  World world;
  auto shared = std::make_shared<Material>("Standard");
  shared->SetColor({1, 0, 0, 1});
  Renderer* a = world.CreateObject("A")->AddBehaviour<Renderer>();
  Renderer* b = world.CreateObject("B")->AddBehaviour<Renderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  // Changing one renderer's own material leaves the other and the shared one alone...
  MaterialPtr own = a->material();
  own->SetColor({0, 1, 0, 1});
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(), own);  // asked again: the same copy
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_EQ(b->sharedMaterial()->color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));

  // ...while changing the shared one reaches every renderer still using it.
  shared->SetFloat("_Glossiness", 0.7f);
  // b never asked for its own material, so its slot still points at shared and reads 0.7. The copy
  // held by a was taken before the change and reads 0, the result for a float that was never set.
  EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Glossiness"), 0.7f);
  EXPECT_FLOAT_EQ(a->material()->GetFloat("_Glossiness"), 0.0f);

  // Assigning again makes the slot shared once more; a renderer without materials still yields one.
  a->SetSharedMaterial(shared);
  EXPECT_NE(a->material(), shared);
  Renderer* empty = world.CreateObject("C")->AddBehaviour<Renderer>();
  EXPECT_NE(empty->material(), nullptr);
}

TEST(Material, ParametersAndKeywords) {
  Material m;
  // Reading a parameter that was never set gives a default instead of failing: white, 0, and a
  // scale of one.
  EXPECT_EQ(m.color(), (Color{1, 1, 1, 1}));
  EXPECT_EQ(m.GetInt("_ZWrite"), 0);
  EXPECT_EQ(m.mainTextureScale(), (Vec2{1, 1}));
  m.SetInt("_SrcBlend", 5);
  m.SetVector("_Center", {1, 2, 3, 4});
  m.SetMainTexture("beam");
  m.SetMainTextureScale({4, 1});
  m.SetMainTextureOffset({-0.5f, 0});
  m.EnableKeyword("_ALPHABLEND_ON");
  m.SetRenderQueue(3000);
  EXPECT_EQ(m.GetInt("_SrcBlend"), 5);
  EXPECT_EQ(m.GetVector("_Center"), (Vec4{1, 2, 3, 4}));
  EXPECT_EQ(m.mainTexture(), "beam");
  // The main texture setters store under "_MainTex", so a scale set without a name can be read
  // back by that name.
  EXPECT_EQ(m.GetTextureScale("_MainTex"), (Vec2{4, 1}));
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  m.DisableKeyword("_ALPHABLEND_ON");
  EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_TRUE(m.HasProperty("_Center"));
  EXPECT_FALSE(m.HasProperty("_Missing"));
  EXPECT_EQ(m.renderQueue(), 3000);
}

TEST(Material, ContentByNameInlineAndErrors) {
  // The lambda is called on the spot, so Add receives a finished material, and it has to be
  // registered before BuildObjects resolves the name.
  MaterialLibrary::Shared().Add("TestRed", [] {
    auto m = std::make_shared<Material>();
    m->SetColor({1, 0, 0, 1});
    return m;
  }());
  Json file = Json::parse(R"({"objects": [
    {"name": "Wall", "behaviours": [{"type": "MeshRenderer", "fields": {
      "materials": ["TestRed", {"shader": "Unlit", "ints": {"_ZWrite": 0}, "keywords": ["_ALPHATEST_ON"]}],
      "primitive": "Plane"}}]},
    {"name": "Wall2", "behaviours": [{"type": "MeshRenderer", "fields": {"materials": ["TestRed"]}}]}]})");
  World world;
  auto roots = BuildObjects(file, "walls.json", world);
  auto* r = roots[0]->GetBehaviour<Renderer>();
  ASSERT_EQ(r->materials.size(), 2u);
  EXPECT_EQ(r->sharedMaterial(), MaterialLibrary::Shared().Find("TestRed"));
  // Both walls hold the library's own pointer, not equal copies, so a change to that material
  // would reach both.
  EXPECT_EQ(roots[1]->GetBehaviour<Renderer>()->sharedMaterial(), r->sharedMaterial());
  EXPECT_EQ(r->materials[1]->shader(), "Unlit");
  // Must come before material() below: while the slot holds the library's material, its name is
  // enough to write it.
  EXPECT_EQ(WriteContent(r->materials[0]), "TestRed");
  MaterialPtr own = r->material();
  EXPECT_EQ(own->name(), "TestRed (Instance)");
  EXPECT_TRUE(WriteContent(r->materials[0]).is_object());  // an instance is written out in full
  EXPECT_TRUE(r->materials[1]->IsKeywordEnabled("_ALPHATEST_ON"));
  EXPECT_EQ(r->localBounds().size, (Vec3{10, 0, 10}));

  // Each row pairs faulty fields with text the error has to contain: an unknown name, a misspelled
  // key, a fraction given for an int.
  struct Bad {
    const char* fields;
    const char* message;
  } bad[] = {
      {R"({"materials": ["NoSuchMaterial"]})", "no material named \"NoSuchMaterial\""},
      {R"({"materials": [{"shadr": "x"}]})", "shadr"},
      {R"({"materials": [{"ints": {"_ZWrite": 0.5}}]})", "_ZWrite"},
  };
  for (const Bad& b : bad) {
    Json f = Json::parse(std::string(R"({"objects": [{"name": "W", "behaviours": [{"type": "MeshRenderer", "fields": )") +
                         b.fields + "}]}]}");
    try {
      BuildObjects(f, "bad.json", world);
      // Reached only when BuildObjects returns normally; it records the failure and lets the
      // remaining rows run.
      ADD_FAILURE() << "accepted " << b.fields;
    } catch (const ContentError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
      EXPECT_NE(what.find(b.message), std::string::npos) << what;
    }
  }
}
