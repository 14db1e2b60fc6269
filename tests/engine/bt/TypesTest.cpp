// BehaviourTreeOwner and tree assets as scene files see them.
#include "ProbeTasks.h"

#include "engine/EngineTypes.h"
#include "engine/bt/BehaviourTreeOwner.h"
#include "engine/bt/BehaviourTreeTypes.h"
#include "engine/core/World.h"
#include "engine/reflect/DocumentReader.h"
#include "engine/reflect/Registry.h"

#include <gtest/gtest.h>

namespace nh::bt::test {
namespace {

// Reads fields the way a scene loader does: errors collected, references resolved by path at once.
class FieldReader : public content::LoadContext {
public:
    // The world and registry are kept by reference, so both must outlive the reader.
    FieldReader(World& w, const content::Registry& r) : world_(w), registry_(r) {}
    const content::Registry& registry() const override { return registry_; }
    void error(const content::Node& at, std::string message) override {
        errors.push_back(std::to_string(at.line) + ":" + std::to_string(at.column) + ": " + message);
    }
    // The path is looked up at once, so an object must already exist in the world before the field
    // naming it is read. A missing object and a non-empty text returned by apply both end as an
    // error at the place of the node.
    void resolveReference(const content::Node& at, const std::string& path, Apply apply) override {
        SceneObject* o = world_.findObjectByPath(path);
        if (!o) return error(at, "no object '" + path + "'");
        std::string err = apply(*o, "");
        if (!err.empty()) error(at, err);
    }
    // A failed load gives null, and the registry's own message becomes an error placed at the node
    // in the scene text, not in the asset.
    std::shared_ptr<const void> loadAsset(const content::Node& at, std::type_index type, const std::string& path) override {
        std::string err;
        auto a = registry_.loadAsset(type, path, err);
        if (!a) error(at, err);
        return a;
    }
    ObjectTemplatePtr findTemplate(const content::Node&, const std::string&) override { return nullptr; }

    // The component type must be registered first, because the result of find is used unchecked.
    // The EXPECT lines record a failure but don't stop, so the return tests node and f again
    // before using them. Parse errors go to perr and only read errors to the errors list.
    bool readField(Component& c, const std::string& field, const std::string& yaml) {
        content::ContentError perr;
        auto node = content::DocumentReader::parse(yaml, "scene.yaml", perr);
        EXPECT_TRUE(node) << perr.toString();
        const content::FieldInfo* f = registry_.find("BehaviourTreeOwner")->field(field);
        EXPECT_NE(f, nullptr) << field;
        return node && f && f->type->read(f->address(&c), *node, *this);
    }

    // Grows over all calls to readField; a test that reads twice clears it in between.
    std::vector<std::string> errors;

private:
    World& world_;
    const content::Registry& registry_;
};

// The reader refers to world and registry, so it is declared after them: it is made last and
// destroyed first.
struct Types : ::testing::Test {
    World world;
    content::Registry registry;
    FieldReader reader{world, registry};
    void SetUp() override {
        world.createScene("Test");
        registerBehaviourTreeTypes(registry);
        registerSceneTasks();  // the fixture trees walk
        registry.setContentRoot(std::string(NH_TEST_DIR) + "/fixtures");
    }
};

TEST_F(Types, SceneFilesGiveTheTreeByContentPathAndTheVariablesAsAMap) {
    auto& player = world.createObject("Player");
    auto& hall = world.createObject("Hall");
    auto& w1 = world.createObject("W1", &hall);
    auto& clown = world.createObject("Clown");
    // While the object is inactive the owner isn't created yet, so the tree and variables below
    // are set before setActive(true) hands them over.
    clown.setActive(false);
    auto& owner = clown.addComponent<BehaviourTreeOwner>();

    ASSERT_TRUE(reader.readField(owner, "tree", "walk.yaml")) << joined(reader.errors);
    ASSERT_TRUE(owner.tree);
    EXPECT_EQ(owner.tree->name(), "fixture-walk");
    ASSERT_TRUE(reader.readField(owner, "variables", R"(
targetObject: {object: Player}
wp1: {object: Hall/W1}
walkSpeed: 2
laps: 3
caught: false
home: [1, 0, 2]
mood: calm
code: "1234"
)")) << joined(reader.errors);

    clown.setActive(true);  // created: the settings reach the blackboard, typed as the tree wants
    const Blackboard& b = owner.blackboard();
    EXPECT_EQ(b.get<ObjectRef>("targetObject").get(), &player);
    EXPECT_EQ(b.get<ObjectRef>("wp1").get(), &w1);
    EXPECT_EQ(b.typeOf("walkSpeed"), VarType::Float);  // the tree binds it as a float
    EXPECT_FLOAT_EQ(b.get<float>("walkSpeed"), 2.f);
    EXPECT_EQ(b.get<int>("laps"), 3);
    // The fallback is true, so a variable that never arrived would fail here instead of passing as
    // false.
    EXPECT_EQ(b.get<bool>("caught", true), false);
    EXPECT_EQ(b.get<glm::vec3>("home"), glm::vec3(1, 0, 2));
    EXPECT_EQ(b.get<std::string>("mood"), "calm");
    EXPECT_EQ(b.get<std::string>("code"), "1234");  // quoted: text
}

TEST_F(Types, BadVariablesAndTreesAreReportedWithTheirPlace) {
    auto& owner = world.createObject("Clown").addComponent<BehaviourTreeOwner>();
    EXPECT_FALSE(reader.readField(owner, "variables", "target: {object: Nowhere}\nhome: [1, 2]\n"));
    EXPECT_EQ(joined(reader.errors), "1:18: no object 'Nowhere' 2:7: a vector3 variable needs three numbers [x, y, z]");
    reader.errors.clear();
    EXPECT_FALSE(reader.readField(owner, "tree", "broken.yaml"));
    ASSERT_EQ(reader.errors.size(), 1u);
    // The reader puts the scene text's place in front, so the message is searched for the asset's
    // own place, 3:14 in broken.yaml.
    EXPECT_NE(reader.errors[0].find("broken.yaml:3:14: unknown task 'Wiat' (did you mean 'Wait'?)"), std::string::npos)
        << reader.errors[0];
}

TEST_F(Types, SetTreeByContentPathFromActionListsAndScenarios) {
    auto& owner = world.createObject("Clown").addComponent<BehaviourTreeOwner>();
    std::string error;
    ASSERT_TRUE(registry.invoke(owner, "SetTree", nh::Value("walk.yaml"), &error)) << error;
    ASSERT_TRUE(owner.tree);
    EXPECT_EQ(owner.tree->name(), "fixture-walk");
    ASSERT_TRUE(registry.invoke(owner, "SetTree", nh::Value(""), &error)) << error;
    EXPECT_FALSE(owner.tree);
}

TEST_F(Types, AreAmongTheEngineTypes) {
    // A new registry is needed, since SetUp already put the tree types into the fixture's; what is
    // found here can only come from registerEngineTypes.
    content::Registry r;
    content::registerEngineTypes(r);
    EXPECT_NE(r.find("BehaviourTreeOwner"), nullptr);
    EXPECT_TRUE(r.hasAssetLoader(typeid(TreeAsset)));
}

}  // namespace
}  // namespace nh::bt::test
