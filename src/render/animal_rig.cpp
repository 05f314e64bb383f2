#include "render/animal_rig.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace wp {
namespace {

glm::mat4 box(const glm::mat4& frame, glm::vec3 centre, glm::vec3 extents) {
    return glm::scale(glm::translate(frame, centre), extents);
}

// A limb hanging from `pivot` down by `length`, turned by `angle` around X.
glm::mat4 limb(const glm::mat4& frame, glm::vec3 pivot, float angle, glm::vec3 extents) {
    glm::mat4 m = glm::translate(frame, pivot);
    m = glm::rotate(m, angle, glm::vec3(1, 0, 0));
    return glm::scale(glm::translate(m, glm::vec3(0, -extents.y / 2, 0)), extents);
}

glm::vec4 shade(glm::vec4 c, float f) {
    return {glm::vec3(c) * f, c.a};
}

}  // namespace

float stride_per_radian(glm::vec3 size) {
    // A stride of about one body length per full cycle.
    return std::max(0.1f, size.z * 0.9f) / glm::two_pi<float>();
}

std::vector<RigPart> build_animal(glm::vec3 size, glm::vec4 color, glm::vec4 accent,
                                  const AnimalPose& pose) {
    const float W = std::max(size.x, 0.05f), H = std::max(size.y, 0.05f),
                L = std::max(size.z, 0.05f);
    // Tall, short-bodied animals stand on long legs; long, low ones on short legs.
    const float leg_fraction = std::clamp(0.3f + (H / L - 0.45f) * 0.55f, 0.28f, 0.55f);
    const float leg = H * leg_fraction;
    const float body_h = H * (1 - leg_fraction) * 0.62f;
    const float body_l = L * 0.64f;
    const float body_w = W * 0.82f;
    // Small animals have big ears; big ones small.
    const float ear = std::clamp(0.35f - H * 0.22f, 0.07f, 0.3f) * H;
    const float leg_w = std::max(0.04f, std::min(W, L) * (H > 1.2f ? 0.26f : 0.18f));

    const float fall = pose.weight("fall");
    const float lunge = std::max(pose.weight("lunge"), pose.weight("bite") * 0.6f);
    const float bite = std::max(pose.weight("bite"), pose.weight("lunge") * 0.5f);
    const float leap = pose.weight("leap");
    const float claw = pose.weight("claw");
    const float flinch = pose.weight("flinch");
    const float head_down =
        std::max({pose.weight("graze"), pose.weight("eat"), pose.weight("drink")});
    const float flee = pose.weight("flee");

    // Gait: a walk moves diagonal pairs; a run moves front and back pairs together.
    const float run = std::clamp((pose.speed - 2.5f) / 3.0f, 0.0f, 1.0f);
    const float moving = std::clamp(pose.speed / 1.0f, 0.0f, 1.0f);
    const float swing = (0.45f + 0.35f * run) * moving * (1 - leap) * (1 - fall);
    const float c = pose.cycle;
    const float bob = std::abs(std::sin(c)) * H * 0.03f * moving * (1 + run);
    const float phases[4] = {0.0f, glm::pi<float>(), glm::pi<float>() * (1 - 0.8f * run),
                             glm::pi<float>() * (2 - 0.8f * run)};

    // The whole animal: on its side when fallen, lifted in a leap.
    glm::mat4 root(1.0f);
    root = glm::translate(root, glm::vec3(0, leap * H * 0.5f + fall * body_w * 0.5f, 0));
    root = glm::rotate(root, fall * glm::half_pi<float>(), glm::vec3(0, 0, 1));
    root = glm::translate(
        root, glm::vec3(0, -fall * (leg * 0.5f), lunge * L * 0.25f - flinch * L * 0.1f));

    const float body_y = leg + body_h / 2 + bob - head_down * H * 0.02f;
    glm::mat4 body = glm::translate(root, glm::vec3(0, body_y, 0));
    body = glm::rotate(body, -0.25f * leap + 0.12f * lunge + 0.05f * head_down - 0.1f * claw,
                       glm::vec3(1, 0, 0));

    std::vector<RigPart> parts;
    parts.reserve(12);
    parts.push_back({box(body, {0, 0, 0}, {body_w, body_h, body_l}), color});
    // A lighter belly and a darker back stripe give the body volume.
    parts.push_back(
        {box(body, {0, -body_h * 0.42f, 0}, {body_w * 0.86f, body_h * 0.2f, body_l * 0.8f}),
         shade(accent, 1.05f)});

    // Neck and head at the front; the head goes down to graze, eat and drink, forward to
    // bite.
    const float neck_pitch = glm::radians(-40.0f) + head_down * glm::radians(95.0f) -
                             bite * glm::radians(25.0f) - flee * glm::radians(15.0f);
    glm::mat4 neck = glm::translate(body, glm::vec3(0, body_h * 0.25f, body_l * 0.45f));
    neck = glm::rotate(neck, neck_pitch, glm::vec3(1, 0, 0));
    const float neck_l = H * 0.32f;
    parts.push_back(
        {box(neck, {0, 0, neck_l / 2}, {body_w * 0.45f, body_h * 0.55f, neck_l}), color});
    glm::mat4 head = glm::translate(neck, glm::vec3(0, 0, neck_l));
    head =
        glm::rotate(head, -neck_pitch * 0.8f + head_down * glm::radians(10.0f), glm::vec3(1, 0, 0));
    const float head_l = std::max(L * 0.2f, H * 0.22f);
    const float head_h = body_h * 0.62f;
    parts.push_back(
        {box(head, {0, 0, head_l * 0.3f}, {body_w * 0.55f, head_h, head_l * 0.7f}), color});
    // The jaw opens in a bite.
    const float jaw = bite * glm::radians(30.0f);
    glm::mat4 snout = glm::rotate(glm::translate(head, glm::vec3(0, -head_h * 0.1f, head_l * 0.6f)),
                                  jaw * 0.3f, glm::vec3(1, 0, 0));
    parts.push_back(
        {box(snout, {0, 0, head_l * 0.25f}, {body_w * 0.32f, head_h * 0.5f, head_l * 0.55f}),
         accent});
    // Ears, flattened when fleeing.
    const float ear_tilt = glm::radians(-10.0f) - flee * glm::radians(60.0f);
    for (float side : {-1.0f, 1.0f}) {
        glm::mat4 e = glm::translate(head, glm::vec3(side * body_w * 0.18f, head_h * 0.5f, 0));
        e = glm::rotate(e, ear_tilt, glm::vec3(1, 0, 0));
        e = glm::rotate(e, side * glm::radians(12.0f), glm::vec3(0, 0, 1));
        parts.push_back(
            {box(e, {0, ear / 2, 0}, {body_w * 0.12f, ear, body_w * 0.08f}), shade(accent, 0.8f)});
    }
    // Eyes: small dark dots either side of the head.
    for (float side : {-1.0f, 1.0f})
        parts.push_back({box(head, {side * body_w * 0.28f, head_h * 0.15f, head_l * 0.45f},
                             glm::vec3(std::max(0.02f, body_w * 0.07f))),
                         {0.05f, 0.04f, 0.03f, 1}});

    // Legs: front pair at the front of the body, back pair at the back. A leap tucks them,
    // a claw raises a front paw.
    const float hip_y = -body_h * 0.35f;
    for (int i = 0; i < 4; ++i) {
        const float side = (i % 2 == 0) ? -1.0f : 1.0f;
        const bool front = i < 2;
        float angle = std::sin(c + phases[i]) * swing;
        if (front)
            angle -= leap * 0.9f;
        else
            angle += leap * 0.9f;
        if (front && side > 0) angle -= claw * 1.4f;
        angle += fall * (front ? -0.3f : 0.3f);
        const glm::vec3 pivot{side * body_w * 0.32f, hip_y,
                              (front ? 1.0f : -1.0f) * body_l * 0.36f};
        // From the hip down to the ground, whatever the body's bob.
        const float length = body_y + hip_y;
        parts.push_back(
            {limb(body, pivot, angle, {leg_w, length, leg_w * 1.1f}), shade(color, 0.85f)});
    }

    // Tail: up when running, down when standing; a short wag at rest.
    const float tail_l = std::max(0.05f, L * 0.22f);
    const float tail_pitch =
        glm::radians(-30.0f) - run * glm::radians(30.0f) + fall * glm::radians(20.0f);
    glm::mat4 tail = glm::translate(body, glm::vec3(0, body_h * 0.3f, -body_l * 0.5f));
    tail = glm::rotate(tail, std::sin(pose.time * 4.0f) * 0.25f * (1 - moving), glm::vec3(0, 1, 0));
    tail = glm::rotate(tail, glm::pi<float>() + tail_pitch, glm::vec3(1, 0, 0));
    parts.push_back({box(tail, {0, 0, tail_l / 2}, {body_w * 0.16f, body_w * 0.16f, tail_l}),
                     shade(accent, 0.9f)});
    return parts;
}

}  // namespace wp
