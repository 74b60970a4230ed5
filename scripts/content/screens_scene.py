#!/usr/bin/env python3
"""The screens of the game's scene, laid out at the 1080x1920 reference.

    python3 scripts/content/screens_scene.py assets/scenes/main.scene.json

Rewrites the scene's "Screens" tree (home screen, story intro, mission map, briefing, HUD with the
stick, coins, pause and power-card bar, end, continue, pause and options panels, and the objects
that carry their components), and says so in the scene's first field, "generatedBy". Everything
else in the file is left as it is. scripts/content/check (a test) fails when the committed scene
differs from what this script writes. Positions are reference pixels; see docs/ART.md for the
pictures' sizes and the map layouts.
"""
import json, sys

def rect(anchor=(0.5,0.5), pos=(0,0), size=(100,100), pivot=None, amax=None):
    r = {"component": "UIRect", "anchorMin": list(anchor), "anchorMax": list(amax or anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot: r["pivot"] = list(pivot)
    return r

def stretch():
    return {"component": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}

def image(sprite=None, color=None, raycast=None, **kw):
    c = {"component": "Image"}
    if sprite: c["sprite"] = sprite
    if color is not None: c["color"] = color
    if raycast is not None: c["raycastTarget"] = raycast
    c.update(kw)
    return c

def text(t, size=48, align=None, bold=True, color=None):
    c = {"component": "Text", "text": t, "fontSize": size}
    if align: c["alignment"] = align
    if bold: c["bold"] = True
    if color: c["color"] = color
    return c

def obj(name, comps=None, children=None, active=None):
    o = {"name": name}
    if active is not None: o["active"] = active
    if comps: o["components"] = comps
    if children: o["children"] = children
    return o

def call(target, method, arg=None):
    c = {"target": {"ref": target}, "method": method}
    if isinstance(arg, bool): c["argument"] = "Bool"; c["bool"] = arg
    elif isinstance(arg, int): c["argument"] = "Int"; c["int"] = arg
    return c

def button(calls, interactable=None):
    b = {"component": "Button", "onClick": calls}
    if interactable is not None: b["interactable"] = interactable
    return b

def text_button(name, sprite, label, pos, calls, size=(440,150), anchor=(0.5,0.5), font=60, extra=None):
    kids = [obj("Label", [rect(size=(size[0]-40, size[1]-30)), text(label, font)])]
    if extra: kids = extra + kids
    return obj(name, [rect(anchor, pos, size), image(sprite), button(calls)], kids)

def icon_button(name, sprite, icon, pos, calls, anchor=(0.5,0.5), size=(168,176)):
    return obj(name, [rect(anchor, pos, size), image(sprite), button(calls)],
               [obj("Icon", [rect(pos=(0,6), size=(112,112)), image(icon, raycast=False)])])

def board(heading_name, heading, heading_ref=False):
    return [obj("Board", [rect(size=(920,1160)), image("UI/Panels/Panel")]),
            obj("Banner", [rect(pos=(0,540), size=(840,180)), image("UI/Panels/Banner", raycast=False)],
                [obj(heading_name, [rect(pos=(0,10), size=(760,120)), text(heading, 64)])])]

def dim(alpha=0.55):
    return obj("Dim", [stretch(), image(color=[0,0,0,alpha])])

S = "Screens"
E = "Screens/Controllers/EndLevelUI"
P = "Screens/Controllers/PausePanelUI"
SV = "Screens/Controllers/SaveMePanel"

hud = obj("HUD", [stretch()], [
    obj("LowHealth", [stretch(), image("UI/Hud/LowHealth", raycast=False)], active=False),
    obj("HealthBars", [stretch()]),
    obj("StickArea", [rect((0,0), (0,0), (0,0), amax=(1,0.42)), image(color=[0,0,0,0]),
                      {"component": "FloatingJoystickNoHide", "background": {"ref": "Screens/HUD/StickArea/Base"},
                       "handle": {"ref": "Screens/HUD/StickArea/Base/Knob"}, "handleRange": 0.55, "deadZone": 0.08}], [
        obj("Base", [rect(pos=(-270,40), size=(320,320)), image("UI/Stick/Base", raycast=False)], [
            obj("Glow", [rect(size=(320,320)), image("UI/Stick/Glow", raycast=False)], active=False),
            obj("Knob", [rect(size=(140,140)), image("UI/Stick/Knob", raycast=False)])])]),
    obj("CoinPlate", [rect((0,1), (200,-90), (320,100)), image("UI/Hud/CoinPlate", raycast=False)], [
        obj("Icon", [rect((0,0.5), (58,0), (76,76)), image("UI/Icons/Coin", raycast=False)]),
        obj("CoinText", [rect((0,0.5), (196,0), (200,80)), text("0", 56, "MiddleLeft")])]),
    obj("PlayerHealth", [rect((0,1), (200,-180), (320,44)), image("UI/Hud/HealthBarBack", raycast=False),
                         {"component": "PlayerHealthHUD", "fill": {"ref": "Screens/HUD/PlayerHealth/Fill:Image"}}], [
        obj("Fill", [rect(size=(296,24)), image("UI/Hud/HealthBarFill", raycast=False, type="Filled",
                                                   fillMethod="Horizontal")])]),
    obj("PauseButton", [rect((1,1), (-100,-90), (128,128)), image("UI/Hud/PauseButton"),
                        button([call(P, "SetPausePanel", True)])]),
    obj("CardBar", [rect((0.5,0), (0,130), (600,220)), image("UI/Hud/CardBar", raycast=False)], [
        obj("Cards", [stretch()], [
            obj("Card%d" % code, [rect(pos=(x, 0), size=(160,200)), image("UI/Hud/Card%d" % code),
                                  button([call("Screens/HUD/CardBar/Cards/Card%d" % code, "OnButtonPressed")]),
                                  {"component": "Animator", "controller": "Anim/UI/CardSlot"},
                                  {"component": "PowerCardUI", "Code": code, "Count": {"ref": "Screens/HUD/CardBar/Cards/Card%d/Bubble/Count" % code}}], [
                obj("Bubble", [rect(pos=(62, 84), size=(72,72)), image("UI/Hud/CardCount", raycast=False)], [
                    obj("Count", [rect(size=(72,72)), text("2", 40)])]),
                obj("Key", [rect(pos=(-58, -82), size=(40,40)), text(str(i + 1), 38)])])
            for i, (code, x) in enumerate(((90, -190), (91, 0), (92, 190)))])]),
    obj("FlyCard", [rect(size=(160,200)), {"component": "PowerCardFlyUI"}],
        [obj("Card%d" % code, [rect(size=(160,200)), image("UI/Hud/Card%d" % code, raycast=False)]) for code in (90, 91, 92)]),
    obj("Hint", [rect((0.5,0), (0,560), (760,120)), image(color=[0.08,0.09,0.07,0.72], raycast=False)], [
        obj("Text", [rect(size=(720,110)), text("Drag to move", 60)])], active=False),
    obj("ExitArrow", [rect((0.5,1), (0,-90), (128,160), pivot=(0.5,1)), image("UI/Hud/ExitArrow", raycast=False),
                      {"component": "ExitArrow", "ExitGate": {"ref": "Battlefield/ExitGate"}}], active=False),
])

points = [(249.6, 320), (403.2, 580), (556.8, 400), (710.4, 720), (864, 980)]
briefing = obj("Briefing", [rect(pos=(0,40), size=(960,1280)), image("UI/Maps/Lvl0/Map", raycast=False)], [
    obj("Title", [rect((0.5,1), (0,110), (900,110)), text("Mission briefing", 72)]),
    obj("Path", [rect((0,0.5), (96,0), (768,1280), pivot=(0,0.5)),
                 image("UI/Maps/Path", raycast=False, type="Filled", fillMethod="Horizontal", fillAmount=0)]),
    obj("Points", [stretch()], [obj("Point%d" % i, [rect((0,0), p, (96,96)), image("UI/Maps/Lvl0/GateUI", raycast=False)])
                                for i, p in enumerate(points)]),
    obj("Pins", [stretch()], [obj("Pin%d" % i, [rect((0,0), p, (96,128), pivot=(0.5,0)), image("UI/Maps/Pin", raycast=False)], active=False)
                              for i, p in enumerate(points)]),
], active=False)

# The paper pops in over a still dimming layer; the buttons sit inside the paper's khaki face.
end_panel = obj("EndPanel", [stretch()], [dim(0.35), obj("Paper", [stretch(),
    {"component": "Animator", "controller": "Anim/UI/EndPanel"}], board("Heading", "Mission Success") + [
    obj("Success", [rect(pos=(0,240), size=(360,400)), image("UI/Panels/Success", raycast=False)]),
    obj("Fail", [rect(pos=(0,240), size=(360,400)), image("UI/Panels/Fail", raycast=False)], active=False),
    obj("RankBadge", [rect(pos=(-250,-80), size=(200,200)), image("UI/Ranks/Rank1", raycast=False)]),
    obj("RankLabel", [rect(pos=(110,-30), size=(520,70)), text("Rank", 44, "MiddleLeft", bold=False)]),
    obj("Rank", [rect(pos=(110,-110), size=(520,90)), text("Sepoy", 60, "MiddleLeft")]),
    obj("CoinIcon", [rect(pos=(-100,-260), size=(90,90)), image("UI/Icons/Coin", raycast=False)]),
    obj("Score", [rect(pos=(60,-260), size=(220,90)), text("0", 60, "MiddleLeft")]),
    text_button("PlayButton", "UI/Buttons/Green", "Play", (-200,-440), [call(E, "OnPlayButtonPressed")], size=(360,150)),
    text_button("MenuButton", "UI/Buttons/Blue", "Menu", (200,-440), [call(E, "OnMenuButtonPressed")], size=(360,150)),
])], active=False)

save_me = obj("SaveMe", [stretch()], board("Heading", "Continue?") + [
    obj("Stopwatch", [rect(pos=(0,220), size=(360,400)), image("UI/Panels/Stopwatch", raycast=False)], [
        obj("Hand", [rect((0,0), (180,180), (40,160), pivot=(0.5,0.125)), image("UI/Panels/StopwatchHand", raycast=False)])]),
    obj("PayButton", [rect(pos=(0,-170), size=(440,150)), image("UI/Buttons/Amber"), button([call(SV, "OnCoinsPayButtonPressed")])], [
        obj("Icon", [rect(pos=(-110,0), size=(90,90)), image("UI/Icons/Coin", raycast=False)]),
        obj("Price", [rect(pos=(50,0), size=(200,100)), text("50", 64, "MiddleLeft")])]),
    obj("WatchButton", [rect(pos=(0,-350), size=(440,150)), image("UI/Buttons/Green"), button([call(SV, "OnAdButtonPressed")])], [
        obj("Icon", [rect(pos=(-130,0), size=(96,96)), image("UI/Icons/Video", raycast=False)]),
        obj("Label", [rect(pos=(50,0), size=(260,100)), text("Watch", 60, "MiddleLeft")])]),
], active=False)

pause = obj("Pause", [stretch()], [dim()] + board("Heading", "Paused") + [
    obj("Icon", [rect(pos=(0,260), size=(200,200)), image("UI/Icons/Pause", raycast=False)]),
    text_button("ResumeButton", "UI/Buttons/Green", "Resume", (0,20), [call(P, "SetPausePanel", False)]),
    text_button("OptionsButton", "UI/Buttons/Blue", "Options", (0,-170), [call(P, "OnOptionsButtonPressed")]),
    text_button("MenuButton", "UI/Buttons/Red", "Menu", (0,-360), [call(P, "AskToAbandon")]),
], active=False)

sites = [(540, 360), (540, 960), (540, 1560)]
missions = []
for i, p in enumerate(sites):
    missions.append(obj("Mission%d" % i, [rect((0,0), p, (280,300)), image("UI/MissionMap/Mission%d" % i),
                                           button([call(S, "StartMission", i)], interactable=False),
                                           {"component": "MapButtonUI", "levelButton": {"ref": "Screens/MissionMap/Mission%d" % i},
                                            "lockImage": {"ref": "Screens/MissionMap/Mission%d/Lock" % i}}], [
        obj("Lock", [rect(size=(280,300)), image("UI/MissionMap/Lock", raycast=False)]),
        obj("Label", [rect(pos=(0,-190), size=(400,80)), text("Mission %d" % (i + 1), 52)])]))
mission_map = obj("MissionMap", [stretch(), image("UI/MissionMap/Map"),
    {"component": "Animator", "controller": "Anim/UI/MissionMap"},
    {"component": "ScrollLevelUI", "animator": {"ref": "Screens/MissionMap:Animator"},
     "missionButtons": [{"ref": "Screens/MissionMap/Mission%d:MapButtonUI" % i} for i in range(3)]}],
    [obj("Title", [rect((0.5,1), (0,-110), (900,110)), text("Choose a mission", 68)]),
     icon_button("HomeButton", "UI/Buttons/RoundBlue", "UI/Icons/Home", (110,-110), [call(S, "SetHomeScreen", True)], anchor=(0,1))]
    + missions, active=False)

H = "Screens/HomeScreen"
home = obj("HomeScreen", [stretch(), image("UI/Home/Background", coversScreen=True),
    {"component": "HomeScreen", "storyIntro": {"ref": "Screens/StoryIntro"},
     "optionsPanel": {"ref": "Screens/Controllers/OptionsPanelUI"}}], [
    obj("Title", [rect((0.5,1), (0,-360), (960,400)), image("UI/Home/Title", raycast=False)]),
    text_button("PlayButton", "UI/Buttons/Green", "Play", (-200,110), [call(H, "OnPlayButtonPressed")], font=68),
    text_button("MissionsButton", "UI/Buttons/Blue", "Missions", (-200,-60), [call(H, "OnMapButtonPressed")]),
    text_button("StoryButton", "UI/Buttons/Blue", "Story", (-200,-230), [call(H, "OnStoryButtonPressed")],
                extra=[obj("Icon", [rect(pos=(-150,0), size=(90,90)), image("UI/Icons/Story", raycast=False)])]),
    icon_button("OptionsButton", "UI/Buttons/RoundBlue", "UI/Icons/Settings", (-380,-420), [call(H, "OnOptionsButtonPressed")]),
    icon_button("SocialButton", "UI/Buttons/RoundBlue", "UI/Icons/Social", (-200,-420), [call(H, "OnFbButtonPressed")]),
    icon_button("QuitButton", "UI/Buttons/RoundRed", "UI/Icons/Close", (-20,-420), [call(H, "AskToQuit")]),
])

story_texts = ["The enemy crossed the border in\nthe night and dug in along\nthe valley road.",
               "Their general holds the line\nfrom the old fort. Break it,\nand their army falls back.",
               "One soldier slips through the\nwire at dawn. The front is\nyours, soldier."]
ST = "Screens/StoryIntro"
story = obj("StoryIntro", [stretch(), image(color=[0.07,0.08,0.06,1], coversScreen=True), button([call(ST, "OnNextPressed")]),
    {"component": "StoryIntroObject", "panels": [{"ref": "Screens/StoryIntro/Panel%d" % i} for i in range(3)]}],
    [obj("Panel%d" % i, [stretch()], [
        obj("Picture", [rect(pos=(0,230), size=(960,720)), image("UI/Story/Story%d" % (i + 1), raycast=False)]),
        obj("Caption", [rect(pos=(0,-330), size=(940,300)), text(story_texts[i], 54, "UpperCenter", bold=False)])],
        active=(i == 0)) for i in range(3)] + [
     obj("Hint", [rect((0.5,0), (0,150), (900,80)), text("Tap to go on", 42, bold=False, color=[1,1,1,0.7])]),
     text_button("SkipButton", "UI/Buttons/Grey", "Skip", (-170,-110), [call(ST, "StartFirstLevel")], size=(260,110), anchor=(1,1), font=48)],
    active=False)

O = "Screens/Controllers/OptionsPanelUI"
DARK = [0.17, 0.17, 0.2, 1]  # text on the paper of the panels: dark, for contrast
def slider_row(name, label, y):
    label_text = text(label, 42, "MiddleLeft", color=DARK)
    label_text["outline"] = False
    return [obj(name + "Label", [rect(pos=(-225, y), size=(290, 80)), label_text]),
            obj(name, [rect(pos=(185, y), size=(380, 48)), image("UI/Panels/SliderTrack"),
                       {"component": "Slider", "knob": {"ref": "Screens/Options/%s/Knob" % name},
                        "fill": {"ref": "Screens/Options/%s/Fill" % name}}], [
                obj("Fill", [rect((0,0), (0,0), (-16,-24), amax=(1,1)),
                             image("UI/Panels/SliderFill", raycast=False, type="Filled", fillMethod="Horizontal")]),
                obj("Knob", [rect(size=(72,72)), image("UI/Panels/SliderKnob", raycast=False)])])]
def toggle(name, icon, label, x, method):
    return obj(name, [rect(pos=(x,10), size=(380,130)), image("UI/Buttons/Blue"), button([call(O, method)])], [
        obj("Icon", [rect(pos=(-125,0), size=(84,84)), image(icon, raycast=False)]),
        obj("Label", [rect(pos=(50,0), size=(250,100)), text(label, 48, "MiddleLeft")])])
options = obj("Options", [stretch()], [dim()] + board("Heading", "Options") +
    slider_row("MusicVolume", "Music", 330) + slider_row("EffectsVolume", "Effects", 170) + [
    toggle("MusicToggle", "UI/Icons/Music", "Music on", -200, "OnMusicTogglePressed"),
    toggle("ShakeToggle", "UI/Icons/Stick", "Shake on", 200, "OnShakeTogglePressed")] +
    slider_row("StickSize", "Stick size", -160) + slider_row("StickOpacity", "Stick opacity", -320) + [
    text_button("DoneButton", "UI/Buttons/Green", "Done", (0,-470), [call(O, "SetOptionsPanel", False)], size=(400,140)),
], active=False)

# Over everything: a stage that cannot be built (its button leads home), or saves that cannot be written.
M = "Screens/Controllers/MessagePanelUI"
message = obj("Message", [stretch()], [dim(0.7)] + board("Heading", "Stage error") + [
    obj("Text", [rect(pos=(0,120), size=(840,640)), text("", 46, bold=False)]),
    text_button("Button", "UI/Buttons/Green", "Home", (0,-400), [call(M, "OnMessageButtonPressed")]),
], active=False)

C = "Screens/Controllers/ConfirmPanel"
question = text("", 48, color=DARK)
question["outline"] = False
confirm = obj("Confirm", [stretch()], [dim(0.6),
    obj("Board", [rect(size=(860,640)), image("UI/Panels/Panel")]),
    obj("Question", [rect(pos=(0,110), size=(740,260)), question]),
    text_button("YesButton", "UI/Buttons/Red", "Yes", (-190,-170), [call(C, "OnYesPressed")], size=(320,140)),
    text_button("NoButton", "UI/Buttons/Green", "No", (190,-170), [call(C, "OnNoPressed")], size=(320,140)),
], active=False)

controllers = obj("Controllers", None, [
    obj("FirstPlayHints", [{"component": "FirstPlayHints", "hintObjects": {"ref": "Screens/HUD/Hint"},
                            "hintText": {"ref": "Screens/HUD/Hint/Text"}, "stick": {"ref": "Screens/HUD/StickArea"}}]),
    obj("ConfirmPanel", [{"component": "ConfirmPanel", "confirmObjects": {"ref": "Screens/Confirm"},
                          "question": {"ref": "Screens/Confirm/Question"}}]),
    obj("PowerCardUIManager", [{"component": "PowerCardUIManager", "CardsHolder": {"ref": "Screens/HUD/CardBar/Cards"},
                                "powerCardFlyUI": {"ref": "Screens/HUD/FlyCard"}}]),
    obj("OptionsPanelUI", [{"component": "OptionsPanelUI", "optionsObjects": {"ref": "Screens/Options"},
        "musicSlider": {"ref": "Screens/Options/MusicVolume"}, "effectsSlider": {"ref": "Screens/Options/EffectsVolume"},
        "stickSizeSlider": {"ref": "Screens/Options/StickSize"}, "stickOpacitySlider": {"ref": "Screens/Options/StickOpacity"},
        "musicToggleLabel": {"ref": "Screens/Options/MusicToggle/Label"},
        "musicToggleIcon": {"ref": "Screens/Options/MusicToggle/Icon:Image"},
        "shakeToggleLabel": {"ref": "Screens/Options/ShakeToggle/Label"}, "stick": {"ref": "Screens/HUD/StickArea"}}]),
    obj("StartLevelUI", [{"component": "StartLevelUI", "levelStartUI": {"ref": "Screens/Briefing"},
        "uiBackBlack": {"ref": "Screens/Backdrop"}, "uiBackGreen": {"ref": "Screens/GreenBack"},
        "map": {"ref": "Screens/Briefing"}, "mapPath": {"ref": "Screens/Briefing/Path"},
        "mapPointsParent": {"ref": "Screens/Briefing/Points"}, "pinParent": {"ref": "Screens/Briefing/Pins"},
        "mapVisitedColort": "#8fa36a"}]),
    obj("EndLevelUI", [{"component": "EndLevelUI", "endLevelObjects": {"ref": "Screens/EndPanel/Paper:Animator"}, "endPanel": {"ref": "Screens/EndPanel"},
        "headingText": {"ref": "Screens/EndPanel/Paper/Banner/Heading"}, "playerArmyRank": {"ref": "Screens/EndPanel/Paper/Rank"},
        "Score": {"ref": "Screens/EndPanel/Paper/Score"}, "rankBadge": {"ref": "Screens/EndPanel/Paper/RankBadge"},
        "passPicture": {"ref": "Screens/EndPanel/Paper/Success"}, "failPicture": {"ref": "Screens/EndPanel/Paper/Fail"}}]),
    obj("SaveMePanel", [{"component": "SaveMePanel", "saveMeObjects": {"ref": "Screens/SaveMe"},
        "watchHandle": {"ref": "Screens/SaveMe/Stopwatch/Hand"}, "coinsPayBtn": {"ref": "Screens/SaveMe/PayButton"},
        "coinstext": {"ref": "Screens/SaveMe/PayButton/Price"}, "watchAdBtn": {"ref": "Screens/SaveMe/WatchButton"}}]),
    obj("PausePanelUI", [{"component": "PausePanelUI", "pauseObjects": {"ref": "Screens/Pause"},
                          "optionsPanel": {"ref": "Screens/Controllers/OptionsPanelUI"}}]),
    obj("MessagePanelUI", [{"component": "MessagePanelUI", "panelObjects": {"ref": "Screens/Message"},
        "headingText": {"ref": "Screens/Message/Banner/Heading"}, "messageText": {"ref": "Screens/Message/Text"},
        "buttonLabel": {"ref": "Screens/Message/Button/Label"}}]),
])

screens = obj("Screens", [{"component": "Canvas"}, {"component": "UIRect"},
    {"component": "VarnUIManager", "homeScreenObj": {"ref": "Screens/HomeScreen"}, "scrollObj": {"ref": "Screens/MissionMap"},
     "_moveStick": {"ref": "Screens/HUD/StickArea"}, "joystickGlow": {"ref": "Screens/HUD/StickArea/Base/Glow"},
     "HealthBarParent": {"ref": "Screens/HUD/HealthBars"}, "startLevelUI": {"ref": "Screens/Controllers/StartLevelUI"},
     "CoinText": {"ref": "Screens/HUD/CoinPlate/CoinText"}, "uiBackSimple": {"ref": "Screens/Backdrop"},
     "uiBackGreen": {"ref": "Screens/GreenBack"}, "exitArrow": {"ref": "Screens/HUD/ExitArrow"},
     "lowHealth": {"ref": "Screens/HUD/LowHealth"}}], [
    hud,
    obj("Backdrop", [stretch(), image(color=[0,0,0,0], raycast=False)]),
    obj("GreenBack", [stretch(), image("UI/Backdrops/Green")], active=False),
    briefing, end_panel, save_me, pause, mission_map, home, story, options, confirm, message, controllers])

GENERATED_BY = "scripts/content/screens_scene.py writes the Screens object"

scene = json.load(open(sys.argv[1]))
scene.pop("generatedBy", None)
scene["objects"] = [o for o in scene["objects"] if o["name"] != "Screens"] + [screens]
scene = {"generatedBy": GENERATED_BY, **scene}

open(sys.argv[1], "w").write(json.dumps(scene, indent=2, ensure_ascii=False) + "\n")
