#pragma once
// How a surface looks: a shader name, a colour, a main texture and named float
// properties ("_Fade", "_MeshScale"...) that the shader reads. Materials are
// shared assets: every renderer given the same MaterialRef shares it, until a
// renderer asks for its own instance (Renderer::material()).
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace nh {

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

    bool hasFloat(const std::string& property) const { return floats_.count(property) != 0; }
    // 0 with a warning for a property the material does not have.
    float getFloat(const std::string& property) const;
    void setFloat(const std::string& property, float value) { floats_[property] = value; }
    const std::map<std::string, float>& floats() const { return floats_; }

    // Other named colours ("_EmissionColor"); the main colour is `color`.
    bool hasColor(const std::string& property) const { return colors_.count(property) != 0; }
    Color getColor(const std::string& property) const;
    void setColor(const std::string& property, Color c) { colors_[property] = c; }

private:
    std::string name_;
    std::string shader_ = "standard";
    std::map<std::string, float> floats_;
    std::map<std::string, Color> colors_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace nh
