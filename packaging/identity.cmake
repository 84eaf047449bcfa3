# Who makes Cartfolio and where it is published: the package's maintainer
# and homepage, the AppStream id, and the date of the release that
# project(VERSION) names (the changelog's and the metainfo's).
set(CARTFOLIO_HOMEPAGE "https://cartfolio.example/")
set(CARTFOLIO_MAINTAINER "Cartfolio team <team@cartfolio.example>")
set(CARTFOLIO_APP_ID "example.cartfolio.Cartfolio")
set(CARTFOLIO_RELEASE_DATE "2026-12-16")
