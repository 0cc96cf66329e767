/*
 * Exercises material values, copying and shader variant choice without drawing anything. A
 * material holds its own colour, named values, textures and keywords, while Shader holds a second,
 * static set that outlives a single test. The variant mask is worked out from both sets together,
 * so the fixture resets the static one after each test; a keyword left on there would change the
 * masks the next test expects.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.hpp"
#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"

using namespace mf;

class MaterialTest : public ::testing::Test {
protected:
  void TearDown() override { Shader::ResetGlobals(); }
};

TEST_F(MaterialTest, CopyPropertiesFromTakesValuesAndKeywordsButKeepsShader) {
  Material palette(Shader::Find("Unlit"));
  palette.SetColor({1, 0, 0, 1});
  palette.SetFloat("_Gloss", 4.f);
  palette.SetTexture("_MainTex", Texture::White());
  palette.EnableKeyword("BEND_ON");
  Material coin;  // Lit
  coin.SetColor({0, 1, 0, 1});
  coin.SetFloat("_Only", 1.f);
  coin.CopyPropertiesFrom(palette);
  EXPECT_EQ(coin.GetShader()->Name(), "Lit");
  EXPECT_EQ(coin.GetColor(), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(coin.GetFloat("_Gloss"), 4.f);
  EXPECT_EQ(coin.GetTexture("_MainTex"), Texture::White());
  EXPECT_TRUE(coin.IsKeywordEnabled("BEND_ON"));
  EXPECT_FALSE(coin.HasProperty("_Only")) << "the copy replaces the value set, it does not merge";
  palette.SetColor({0, 0, 1, 1});
  EXPECT_EQ(coin.GetColor(), glm::vec4(1, 0, 0, 1)) << "values are copied, not shared";
}

TEST_F(MaterialTest, DefaultsAndCopies) {
  Material m;
  EXPECT_EQ(m.GetColor(), glm::vec4(1.f)) << "the shader's default colour is white";
  EXPECT_GT(m.GetFloat("_Gloss"), 1.f);
  EXPECT_EQ(m.GetVector("_Missing"), glm::vec4(0.f));
  Material copy(m);
  EXPECT_NE(copy.Id(), m.Id()) << "a copy batches apart from its original";
  // An unknown name falls back to Lit rather than to null, so the result can be dereferenced at
  // once.
  EXPECT_EQ(Shader::Find("NoSuchShader")->Name(), "Lit");
}

TEST_F(MaterialTest, GlobalValuesAndKeywordsPickVariants) {
  int id = Shader::PropertyToID("_Curvature");
  EXPECT_EQ(Shader::PropertyToID("_Curvature"), id);
  EXPECT_EQ(Shader::PropertyName(id), "_Curvature");
  EXPECT_EQ(Shader::GetGlobalFloat(id), 0.f) << "unset globals read as zero";
  Shader::SetGlobalFloat(id, 0.005f);
  Shader::SetGlobalVector("_Scale", {1, 0, 2, 0});
  EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Curvature"), 0.005f);
  EXPECT_EQ(Shader::GetGlobalVector("_Scale"), glm::vec4(1, 0, 2, 0));

  auto lit = Shader::Find("Lit");
  Material m(lit);
  EXPECT_EQ(lit->VariantMask(&m), 0u);
  Shader::EnableKeyword("HORIZON_WAVES");
  EXPECT_TRUE(Shader::IsKeywordEnabled("HORIZON_WAVES"));
  EXPECT_EQ(lit->VariantMask(&m), 0u) << "the waves change nothing without the bend: the same program";
  m.EnableKeyword("BEND_ON");
  // The mask has one bit per declared keyword: BEND_ON gives 1 and HORIZON_WAVES gives 2, so both
  // together make 3. Waves alone were reduced to 0 above, and switching them off again below
  // leaves 1.
  EXPECT_EQ(lit->VariantMask(&m), 3u);
  Shader::EnableKeyword("UNUSED_BY_LIT");
  EXPECT_EQ(lit->VariantMask(&m), 3u) << "keywords a shader does not declare do not make variants";
  Shader::DisableKeyword("HORIZON_WAVES");
  EXPECT_EQ(lit->VariantMask(&m), 1u);
  std::string src = lit->VariantSource("void main() {}", 1u);
  // With position 0, rfind can match only at the very start, so this is a prefix test. GLSL wants
  // the version directive ahead of other code, so the defines have to come after it.
  EXPECT_EQ(src.rfind("#version 330 core\n", 0), 0u);
  EXPECT_NE(src.find("#define BEND_ON 1"), std::string::npos);
  EXPECT_EQ(src.find("HORIZON_WAVES"), std::string::npos);
}
