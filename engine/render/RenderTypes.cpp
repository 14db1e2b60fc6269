/*
 * Describes the rendering types to the content registry by pairing each exposed name with a member
 * pointer. Fields are bound straight to the members, so a value written through them does not pass
 * through the class's setters. Private members can be named here because their classes declare
 * this function a friend.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Environment.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace nh::render {

void registerRenderTypes(content::Registry& r) {
    r.component<Environment>("Environment")
        .field("fog", &Environment::fog)
        .field("fogColor", &Environment::fogColor)
        .field("fogDensity", &Environment::fogDensity)
        .field("ambientLight", &Environment::ambientLight);
    // These numbers must match the enumerator order of LightType; inserting an enumerator there
    // shifts the later values and needs the same change here.
    r.enumeration<LightType>("LightType", {{"Spot", 0}, {"Directional", 1}, {"Point", 2}});

    r.asset<Texture>("Texture")
        .field("name", &Texture::name_)
        .field("width", &Texture::width_)
        .field("height", &Texture::height_);
    // Element type of the floats list below. A list filled directly skips setFloat's search for an
    // existing name; of two equal names, getFloat returns the first.
    r.record<MaterialFloat>("MaterialFloat").field("name", &MaterialFloat::name).field("value", &MaterialFloat::value);
    r.asset<Material>("Material")
        .field("name", &Material::name_)
        .field("shader", &Material::shader_)
        .field("color", &Material::color)
        .field("mainTexture", &Material::mainTexture)
        .field("floats", &Material::floats_);

    // This binds slots_ alone, so owned_ can differ in length until syncOwned runs.
    r.component<Renderer>("Renderer")
        .field("materials", &Renderer::slots_)
        .field("castShadows", &Renderer::castShadows);
    r.component<MeshRenderer>("MeshRenderer").base<Renderer>().field("mesh", &MeshRenderer::mesh);
    r.component<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("depth", &Camera::depth)
        .field("backgroundColor", &Camera::backgroundColor);
    r.component<Light>("Light")
        .field("type", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
    // Triggers are exposed as operations, not fields, so setting one goes through setTrigger and
    // reaches both the history and the pending queue.
    r.component<Animator>("Animator")
        .field("state", &Animator::state_)
        .field("speed", &Animator::speed)
        .method("SetTrigger", &Animator::setTrigger)
        .method("ResetTrigger", &Animator::resetTrigger);
    r.component<TextMesh>("TextMesh")
        .field("text", &TextMesh::text_)
        .field("color", &TextMesh::color)
        .field("fontSize", &TextMesh::fontSize)
        .field("characterSize", &TextMesh::characterSize);
}

}  // namespace nh::render
