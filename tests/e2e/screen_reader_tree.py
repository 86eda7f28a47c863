"""Reads Tavimo's window as a screen reader does, through AT-SPI, and fails on an input, a list
or a clickable picture that has no name. Prints the nodes it judged."""
import sys
import time

import pyatspi

INPUT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_ENTRY,
               pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX,
               pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PUSH_BUTTON}
# The pictures that open a page, by the names they must have.
PICTURES = ["招聘", "Tavimo 博客助手", "博主：来逛逛", "Tavimo：好友漫游 · 博客留言",
            "博主：欢迎来访", "作者主页", "软件下载", "文档分享"]


def find_app(deadline):
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower().startswith("tavimo"):
                for window in app:
                    if window is not None and window.childCount > 0:
                        return app
        time.sleep(0.5)
    return None


def walk(node, depth=0):
    yield node, depth
    if depth > 40:
        return
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    app = find_app(time.time() + 60)
    if app is None:
        print("no Tavimo on the accessibility bus")
        print("0 passed, 1 failed")
        return 1
    unnamed, names, judged = [], set(), 0
    for node, depth in walk(app):
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            continue
        names.add(node.name)
        if node.getRole() in INPUT_ROLES:
            judged += 1
            print(f"{'  ' * depth}{node.getRoleName()}: {node.name!r}")
            if not node.name.strip():
                unnamed.append(node.getRoleName())
    missing = [p for p in PICTURES if p not in names]
    failed = 0
    if judged < 10:
        print(f"only {judged} inputs, buttons and lists were found")
        failed += 1
    if unnamed:
        print("without a name:", ", ".join(unnamed))
        failed += 1
    if missing:
        print("pictures not named:", ", ".join(missing))
        failed += 1
    print(f"{3 - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
