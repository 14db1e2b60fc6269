#pragma once
// How a surface looks: a shader name, a colour, a main texture and named float
// properties ("_Fade", "_MeshScale"...) that the shader reads. Materials are
// shared assets: every renderer given the same MaterialRef shares it, until a
// renderer asks for its own instance (Renderer::material()).
#include "engine/render/Color.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

#include <map>
#include <vector>
#include <memory>
#include <string>

namespace nh {

// One named float property of a material.
struct MaterialFloat {
    std::string name;
    float value = 0.f;
};

class Material {
public:
    Material() = default;
    explicit Material(std::string name, std::string shader = "standard")
        : name_(std::move(name)), shader_(std::move(shader)) {}

    static std::shared_ptr<Material> make(std::string name, std::string shader = "standard") {
        return std::make_shared<Material>(std::move(name), std::move(shader));
    }
    // A copy named "<name> (Instance)", independent of this one.
    std::shared_ptr<Material> instantiate() const;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& shader() const { return shader_; }
    void setShader(std::string s) { shader_ = std::move(s); }

    Color color = colors::white;
    TextureRef mainTexture;
    // Metres of surface one repeat of mainTexture covers (textures are projected in world units).
    float tiling = 1.f;

    bool hasFloat(const std::string& property) const;
    // 0 with a warning for a property the material does not have.
    float getFloat(const std::string& property) const;
    void setFloat(const std::string& property, float value);
    // In the order they were first set.
    const std::vector<MaterialFloat>& floatProperties() const { return floats_; }

    // Other named colours ("_EmissionColor"); the main colour is `color`.
    bool hasColor(const std::string& property) const { return colors_.count(property) != 0; }
    Color getColor(const std::string& property) const;
    void setColor(const std::string& property, Color c) { colors_[property] = c; }

private:
    friend void render::registerRenderTypes(content::Registry&);
    std::string name_;
    std::string shader_ = "standard";
    std::vector<MaterialFloat> floats_;  // few per material: a list beats a map
    std::map<std::string, Color> colors_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace nh
